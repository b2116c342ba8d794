#include "ui/alert_bar.h"

#include <algorithm>
#include <functional>

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "ui/widget_look.h"

namespace velkaro {

namespace {

// A confirmed alert stands out; an early one is a warning.
const QColor ConfirmedColour(255, 176, 0);
const QColor EarlyColour(255, 236, 160);

// One line of the bar, which reports clicks with its cloud.
class AlertLabel : public QLabel {
public:
    AlertLabel(const AlertBarLine& line, AlertBar& bar) : QLabel(ToDisplayText(line.Text)) {
        setTextFormat(Qt::PlainText);
        setMargin(3);
        setCursor(Qt::PointingHandCursor);
        setToolTip(tr("Show the cloud on the map"));
        SetBackground(*this, line.Confirmed ? ConfirmedColour : EarlyColour);
        QFont bold = font();
        bold.setBold(line.Confirmed);
        setFont(bold);
        const int cloud = line.CloudId;
        onClick_ = [&bar, cloud] { emit bar.alertClicked(cloud); };
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onClick_();
    }

private:
    std::function<void()> onClick_;
};

} // namespace

AlertBar::AlertBar(QWidget* parent) : QFrame(parent), layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("alertBar"));
    layout_->setContentsMargins(0, 0, 0, 2);
    layout_->setSpacing(1);
    setVisible(false);
}

void AlertBar::ShowAlerts(const std::vector<AlertBarLine>& lines) {
    while (QLayoutItem* item = layout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const std::size_t shown = std::min<std::size_t>(lines.size(), MaxLines);
    for (std::size_t i = 0; i < shown; ++i)
        layout_->addWidget(new AlertLabel(lines[i], *this));
    if (lines.size() > shown) {
        const auto more = lines.size() - shown;
        auto* label = new QLabel(more == 1 ? tr("and 1 more alert") : tr("and %1 more alerts").arg(more));
        label->setMargin(2);
        layout_->addWidget(label);
    }
    setVisible(!lines.empty());
}

std::vector<std::string> AlertBar::ShownTexts() const {
    std::vector<std::string> texts;
    for (int i = 0; i < layout_->count(); ++i)
        if (const auto* label = qobject_cast<const QLabel*>(layout_->itemAt(i)->widget()))
            texts.push_back(label->text().toStdString());
    return texts;
}

} // namespace velkaro
