#include "ui/qt_message_presenter.h"

#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velkaro {
namespace {

// Each offset is half of window size minus box size, added to the window's corner. In the first
// row that is 100 + (400 - 200) / 2 = 200 across and 100 + (300 - 100) / 2 = 200 down.
TEST(CentredTopLeft, PutsTheBoxCentreOnTheWindowCentreRoundingHalvesToEven) {
    const struct {
        QRect Window;
        QSize Box;
        QPoint TopLeft;
    } cases[] = {
        {{100, 100, 400, 300}, {200, 100}, {200, 200}},
        {{100, 100, 200, 100}, {400, 300}, {0, 0}}, // a larger box overhangs on every side
        {{0, 0, 101, 100}, {100, 100}, {0, 0}},     // 0.5 goes to 0
        {{0, 0, 103, 100}, {100, 100}, {2, 0}},     // 1.5 goes to 2
        {{-300, -50, 200, 100}, {100, 40}, {-250, -20}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CentredTopLeft(c.Window, c.Box), c.TopLeft) << c.Window.x() << "," << c.Window.width();
}

// What an open box showed, recorded while it was open; then a button is pressed.
struct SeenBox {
    // Taken with the window frame, since CentredOn compares whole frames.
    QRect Frame;
    QString Title;
    QString Text;
    QStringList Buttons;
};

class PresenterTest : public ::testing::Test {
protected:
    PresenterTest() {
        window.setWindowTitle("main");
        window.setGeometry(200, 150, 500, 400);
        window.show();
        window.activateWindow();
        // An EXPECT, because GoogleTest's fatal assertions return from the function and so cannot
        // stand in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Once the next modal box is open, records it and lets the action close it.
    void WhenOpen(std::function<void(QWidget&)> action) {
        // Has to be armed before the blocking call, as the timer fires inside the dialog's own
        // event loop. Being a child of the window, it goes with the fixture if no dialog ever
        // opens.
        auto* timer = new QTimer(&window);
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer, action] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible()) return;
            // Stopped before the action runs, so one arming answers one dialog and the next dialog
            // is left to the next WhenOpen.
            timer->stop();
            timer->deleteLater();
            SeenBox box{modal->frameGeometry(), modal->windowTitle(), {}, {}};
            // An input dialog is no QMessageBox, so its Text and Buttons stay empty in the record.
            if (auto* message = qobject_cast<QMessageBox*>(modal)) {
                box.Text = message->text();
                for (QAbstractButton* button : message->buttons())
                    box.Buttons << button->text().remove('&');
            }
            seen.push_back(box);
            action(*modal);
        });
        timer->start(10);
    }
    // The button whose caption reads so, access key or not.
    static void ClickButton(QWidget& modal, const QString& text) {
        // The cast is unchecked: the modal has to be a QMessageBox.
        for (QAbstractButton* button : static_cast<QMessageBox&>(modal).buttons())
            if (button->text().remove('&') == text) return button->click();
        ADD_FAILURE() << "no button " << text.toStdString();
        // Without this the dialog would stay open and the blocked call would hang the test.
        static_cast<QDialog&>(modal).reject();
    }
    bool CentredOn(const QRect& box, const QWidget& on) {
        const QRect frame = on.frameGeometry();
        return box.topLeft() == CentredTopLeft(frame, box.size());
    }

    QWidget window;
    QtMessagePresenter presenter;
    std::vector<SeenBox> seen;
};

TEST_F(PresenterTest, BoxesAreCentredOnTheActiveWindowAndGiveThePressedButton) {
    WhenOpen([](QWidget& box) { ClickButton(box, "Yes"); });
    const MessageAnswer first = presenter.ShowMessage(
        {"line one\r\n\r\nline two", std::nullopt, MessageIcon::Question, MessageButtons::YesNo});
    EXPECT_EQ(first, MessageAnswer::Yes);
    WhenOpen([](QWidget& box) { ClickButton(box, "OK"); });
    const MessageAnswer second =
        presenter.ShowMessage({"again", "Error", MessageIcon::Critical, MessageButtons::Ok});
    EXPECT_EQ(second, MessageAnswer::Ok);

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].Title, "VELKARO");
    EXPECT_EQ(seen[0].Text, "line one\n\nline two");
    EXPECT_THAT(seen[0].Buttons, ::testing::UnorderedElementsAre("Yes", "No"));
    EXPECT_THAT(seen[1].Buttons, ::testing::UnorderedElementsAre("OK"));
    EXPECT_EQ(seen[1].Title, "Error");
    for (const SeenBox& box : seen)
        EXPECT_TRUE(CentredOn(box.Frame, window)) << box.Frame.x() << "," << box.Frame.y();
}

TEST_F(PresenterTest, ABoxOverAnotherActiveWindowIsCentredOnThatOne) {
    QWidget dialog;
    dialog.setGeometry(20, 30, 200, 120); // smaller than the box
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    WhenOpen([](QWidget& box) { ClickButton(box, "OK"); });
    EXPECT_EQ(
        presenter.ShowMessage({"Locator is not correct !", "", MessageIcon::Exclamation, MessageButtons::Ok}),
        MessageAnswer::Ok);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(CentredOn(seen[0].Frame, dialog));
    // A box wider than its window starts to the left of it: 300 wide over a frame at 20 that is
    // 200 wide gives 20 + (200 - 300) / 2 = -30.
    EXPECT_LT(seen[0].Frame.x(), dialog.frameGeometry().x());
}

TEST_F(PresenterTest, APromptTellsACancelFromAnEmptyAnswer) {
    WhenOpen([](QWidget& prompt) {
        auto& input = static_cast<QInputDialog&>(prompt);
        input.setTextValue("dl1abc");
        input.accept();
    });
    EXPECT_EQ(presenter.AskText("What is YOUR call sign ?", "title", ""), "dl1abc");
    WhenOpen([](QWidget& prompt) {
        auto& input = static_cast<QInputDialog&>(prompt);
        EXPECT_EQ(input.textValue(), "JN58KH");
        EXPECT_EQ(input.labelText(), "What is your Locator ? ");
        input.setTextValue("");
        input.accept();
    });
    EXPECT_EQ(presenter.AskText("What is your Locator ? ", "", "JN58KH"), "");
    WhenOpen([](QWidget& prompt) { static_cast<QDialog&>(prompt).reject(); });
    // Cancel gives nullopt although the field held a text, whereas the accepted empty field above
    // gave an empty string.
    EXPECT_EQ(presenter.AskText("What is your Locator ? ", "", "JN58KH"), std::nullopt);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(CentredOn(seen[0].Frame, window));
}

} // namespace
} // namespace velkaro
