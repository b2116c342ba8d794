#include "ui/clouds_view.h"

#include <QHeaderView>

namespace velkaro {

namespace {

constexpr int CloudIdRole = Qt::UserRole;

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

CloudsView::CloudsView(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("cloudsView"));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The last figures stay beside their heading rather than at the far right.
    header()->setStretchLastSection(false);
    connect(this, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { emit cloudActivated(item->data(0, CloudIdRole).toInt()); });
}

void CloudsView::SetColumnTitles(const std::vector<std::string>& titles) {
    QStringList labels;
    for (const std::string& title : titles)
        labels << FromUtf8(title);
    setHeaderLabels(labels);
}

void CloudsView::ShowClouds(const std::vector<Row>& rows) {
    const QTreeWidgetItem* current = currentItem();
    const int selected = current ? current->data(0, CloudIdRole).toInt() : 0;
    clear();
    QList<QTreeWidgetItem*> items;
    for (const Row& row : rows) {
        auto* item = new QTreeWidgetItem;
        for (std::size_t column = 0; column < row.Cells.size(); ++column) {
            item->setText(static_cast<int>(column), FromUtf8(row.Cells[column]));
            if (column > 0)
                item->setTextAlignment(static_cast<int>(column), Qt::AlignRight | Qt::AlignVCenter);
        }
        item->setData(0, CloudIdRole, row.CloudId);
        items.append(item);
    }
    addTopLevelItems(items);
    for (QTreeWidgetItem* item : items)
        if (selected != 0 && item->data(0, CloudIdRole).toInt() == selected) setCurrentItem(item);
}

int CloudsView::CloudIdAt(int row) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->data(0, CloudIdRole).toInt() : 0;
}

} // namespace velkaro
