#pragma once

#include <string>
#include <vector>

#include <QTreeWidget>

namespace velkaro {

// Responsible for the "Es clouds" tab: one row per cloud, in the order given (the best for the
// own station first), with the cells given. A double click or Enter on a row asks for its cloud.
class CloudsView : public QTreeWidget {
    Q_OBJECT
public:
    explicit CloudsView(QWidget* parent = nullptr);

    void SetColumnTitles(const std::vector<std::string>& titles);

    struct Row {
        int CloudId = 0;
        std::vector<std::string> Cells;
    };
    // The selected cloud stays selected while it is listed.
    void ShowClouds(const std::vector<Row>& rows);
    // The cloud of a row, from 0.
    int CloudIdAt(int row) const;

signals:
    void cloudActivated(int cloudId);
};

} // namespace velkaro
