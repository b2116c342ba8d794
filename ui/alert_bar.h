#pragma once

#include <string>
#include <vector>

#include <QFrame>

class QVBoxLayout;

namespace velkaro {

// One alert as the bar shows it.
struct AlertBarLine {
    int CloudId = 0;
    std::string Text;
    bool Confirmed = false;
};

// Responsible for the strip above the tabs that shows the Es alerts of the moment, one line
// each (the first few; the rest counted), hidden while there are none. A click on a line
// asks for its cloud.
class AlertBar : public QFrame {
    Q_OBJECT
public:
    static constexpr int MaxLines = 4;

    explicit AlertBar(QWidget* parent = nullptr);

    void ShowAlerts(const std::vector<AlertBarLine>& lines);
    // The texts shown, top to bottom, the "more" line included.
    std::vector<std::string> ShownTexts() const;

signals:
    void alertClicked(int cloudId);

private:
    QVBoxLayout* layout_;
};

} // namespace velkaro
