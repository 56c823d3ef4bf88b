// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The window's frame: its fixed size, the border that offers no sizing, the
// system menu without Size, the focus at start and the one activation.

#include "TestSupport.h"

#include <QScreen>

namespace {

// The window's client area on the screen; the notional frame lies around it.
QPoint ClientOrigin()
{
    return Form1->Widget()->mapToGlobal(QPoint(0, 0));
}

// A control by its name, so that a failure says which one.
QString NameOf(const QWidget* widget)
{
    return widget ? widget->objectName() : QStringLiteral("(nothing)");
}

// The control that has the focus, by its name.
QString Focused()
{
    return NameOf(QApplication::focusWidget());
}

} // namespace

class WindowTest : public QObject {
    Q_OBJECT
private slots:
    void init() { m_form = std::make_unique<FreshForm>(); }
    void cleanup() { m_form.reset(); }

    void windowCannotBeResized()
    {
        QVERIFY(ShowAndActivate());
        QWidget* window = Form1->Widget();
        QCOMPARE(window->size(), QSize(672, 409));
        QCOMPARE(window->minimumSize(), window->size());
        QCOMPARE(window->maximumSize(), window->size());
        QCOMPARE(Form1->Width(), 680);
        QCOMPARE(Form1->Height(), 433);
        // The outer size, also where the form is seen as any control.
        const TControl* control = Form1;
        QCOMPARE(QSize(control->Width(), control->Height()), QSize(680, 433));

        const TMinMaxInfo info = Form1->SendGetMinMaxInfo();
        QCOMPARE(info.ptMinTrackSize, (TPoint{680, 433}));
        QCOMPARE(info.ptMaxTrackSize, (TPoint{680, 433}));

        // A resize request changes nothing.
        window->resize(800, 600);
        QCOMPARE(window->size(), QSize(672, 409));

        const Qt::WindowFlags flags = window->windowFlags();
        QVERIFY2(!(flags & Qt::WindowMaximizeButtonHint), "the title bar offers Maximize");
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(flags & Qt::WindowSystemMenuHint);
    }

    // Another client or the window manager resizes the window past the
    // limits it set (as X lets them): the window asks for its size again.
    void windowPutsBackAResizeFromOutside()
    {
        QVERIFY(ShowAndActivate());
        QWidget* window = Form1->Widget();
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window->resize(1000, 700);
        QCoreApplication::processEvents();
        const QSize after = window->size();
        window->setMaximumSize(window->minimumSize());
        QCOMPARE(after, QSize(672, 409));
    }

    void windowRefusesToGrowByItsState_data()
    {
        QTest::addColumn<Qt::WindowState>("state");
        QTest::newRow("maximized") << Qt::WindowMaximized;
        QTest::newRow("full screen") << Qt::WindowFullScreen;
    }
    void windowRefusesToGrowByItsState()
    {
        QFETCH(Qt::WindowState, state);
        QVERIFY(ShowAndActivate());
        QWidget* window = Form1->Widget();
        window->setWindowState(state);
        QCoreApplication::processEvents();
        QVERIFY2(!(window->windowState() & state), "the window took the growing state");
        QCOMPARE(window->size(), QSize(672, 409));
    }

    void windowIsCentredOnTheScreen()
    {
        QVERIFY(ShowAndActivate());
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Its outer rectangle, frame and title bar included.
        const QRect outer(ClientOrigin() - QPoint(TForm::FrameWidth, TForm::CaptionHeight + TForm::FrameWidth),
                          QSize(680, 433));
        const QPoint off = outer.center() - screen.center();
        // The frame the window system really draws may differ from the
        // notional one by a few pixels; the design position (86, 122) is far
        // off.
        QVERIFY2(qAbs(off.x()) <= TForm::CaptionHeight && qAbs(off.y()) <= TForm::CaptionHeight + TForm::FrameWidth,
                 qPrintable(QStringLiteral("off centre by (%1, %2)").arg(off.x()).arg(off.y())));
    }

    // Points of the frame, from the client area's top-left corner: 4 px of
    // border each side, a 16 px title bar above the client area, and corner
    // zones that reach a title bar's height along each edge. Where the plain
    // frame offers sizing, the game's window offers nothing.
    void borderOffersNoSizing_data()
    {
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<int>("plainFrame");
        QTest::addColumn<int>("answer");
        const int f = TForm::FrameWidth;
        const int top = -(TForm::CaptionHeight + f);
        const int w = 672;
        const int h = 409;
        QTest::newRow("top-left corner") << QPoint(-f, top) << HTTOPLEFT << HTNOWHERE;
        QTest::newRow("top-left, down the left edge") << QPoint(-f, top + 12) << HTTOPLEFT << HTNOWHERE;
        QTest::newRow("top edge") << QPoint(w / 2, top) << HTTOP << HTNOWHERE;
        QTest::newRow("top edge, inner row") << QPoint(w / 2, top + f - 1) << HTTOP << HTNOWHERE;
        QTest::newRow("top-right corner") << QPoint(w + f - 1, top) << HTTOPRIGHT << HTNOWHERE;
        QTest::newRow("left edge") << QPoint(-f, h / 2) << HTLEFT << HTNOWHERE;
        QTest::newRow("left edge, inner column") << QPoint(-1, h / 2) << HTLEFT << HTNOWHERE;
        QTest::newRow("right edge") << QPoint(w + f - 1, h / 2) << HTRIGHT << HTNOWHERE;
        QTest::newRow("right edge, inner column") << QPoint(w, h / 2) << HTRIGHT << HTNOWHERE;
        QTest::newRow("bottom-left corner") << QPoint(-f, h + f - 1) << HTBOTTOMLEFT << HTNOWHERE;
        QTest::newRow("bottom-left, along the bottom") << QPoint(8, h + f - 1) << HTBOTTOMLEFT << HTNOWHERE;
        QTest::newRow("bottom edge") << QPoint(w / 2, h + f - 1) << HTBOTTOM << HTNOWHERE;
        QTest::newRow("bottom edge, inner row") << QPoint(w / 2, h) << HTBOTTOM << HTNOWHERE;
        QTest::newRow("bottom-right corner") << QPoint(w + f - 1, h + f - 1) << HTBOTTOMRIGHT << HTNOWHERE;
        QTest::newRow("title bar") << QPoint(w / 2, -TForm::CaptionHeight / 2) << HTCAPTION << HTCAPTION;
        QTest::newRow("title bar, left end") << QPoint(TForm::CaptionHeight, -1) << HTCAPTION << HTCAPTION;
        QTest::newRow("client, top-left pixel") << QPoint(0, 0) << HTCLIENT << HTCLIENT;
        QTest::newRow("client, middle") << QPoint(w / 2, h / 2) << HTCLIENT << HTCLIENT;
        QTest::newRow("client, bottom-right pixel") << QPoint(w - 1, h - 1) << HTCLIENT << HTCLIENT;
    }
    void borderOffersNoSizing()
    {
        QFETCH(QPoint, offset);
        QFETCH(int, plainFrame);
        QFETCH(int, answer);
        QVERIFY(ShowAndActivate());
        const QPoint at = ClientOrigin() + offset;

        // The point is where the frame says it is: a plain window of the same
        // size in the same place answers so.
        TForm plain;
        plain.SetBounds(0, 0, 680, 433);
        plain.Widget()->move(ClientOrigin());
        QCOMPARE(plain.Widget()->mapToGlobal(QPoint(0, 0)), ClientOrigin());
        QCOMPARE(plain.SendNCHitTest(at.x(), at.y()), long(plainFrame));

        QCOMPARE(Form1->SendNCHitTest(at.x(), at.y()), long(answer));
    }

    void systemMenuGreysSizeEveryTime()
    {
        QVERIFY(ShowAndActivate());
        for (int opening = 1; opening <= 2; ++opening) {
            const HMENU menu = Form1->SendInitSystemMenu();
            QVERIFY(menu);
            QCOMPARE(GetMenuState(menu, SC_SIZE, MF_BYCOMMAND), int(MF_GRAYED));
            for (const UINT command : {SC_MOVE, SC_MINIMIZE, SC_CLOSE})
                QCOMPARE(GetMenuState(menu, command, MF_BYCOMMAND), int(MF_ENABLED));
        }
    }

    // Exit holds the focus at start; on the start screen Tab then reaches the
    // two pictures, the upper one first, and comes back to Exit.
    void exitHoldsTheFocusAtStartAndTabReachesThePictures()
    {
        QVERIFY(ShowAndActivate());
        QWidget* exit = Form1->Button1->Widget();
        QWidget* upper = Form1->SpeedButton2->Widget();
        QWidget* lower = Form1->SpeedButton1->Widget();
        QCOMPARE(Focused(), NameOf(exit));
        for (QWidget* next : {upper, lower, exit}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(Focused(), NameOf(next));
        }
        for (QWidget* previous : {lower, upper, exit}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            QCOMPARE(Focused(), NameOf(previous));
        }
    }

    // A picture pressed from the keyboard runs its command. The lower one
    // opens the track, which covers both pictures: the focus moves on to the
    // track, and Tab never lands on a covered picture.
    void keysPressThePicturesAndTabSkipsThemWhenCovered_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    void keysPressThePicturesAndTabSkipsThemWhenCovered()
    {
        QFETCH(int, key);
        QVERIFY(ShowAndActivate());
        QWidget* lower = Form1->SpeedButton1->Widget();
        lower->setFocus(Qt::TabFocusReason);
        QTest::keyClick(lower, Qt::Key(key));
        QVERIFY2(Form1->GroupBox1->Visible(), "the track GroupBox1 did not open");
        QWidget* focused = QApplication::focusWidget();
        QVERIFY2(focused && focused != lower && focused->isVisible(),
                 qPrintable(QStringLiteral("the focus is on %1 after the track opened").arg(NameOf(focused))));
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            QVERIFY2(now != lower && now != Form1->SpeedButton2->Widget(),
                     qPrintable(QStringLiteral("Tab reached a covered picture after %1 presses").arg(i + 1)));
        }
        // Back on the start screen, the pictures are in reach again.
        Form1->Button4Click(nullptr);
        Form1->Button1->Widget()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Form1->Button1->Widget(), Qt::Key_Tab);
        QCOMPARE(Focused(), NameOf(Form1->SpeedButton2->Widget()));

        const QList<SeenMessage> seen = AnswerMessages([&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key)); });
        QCOMPARE(seen.size(), 1);
        QVERIFY2(seen.front().text.startsWith(QStringLiteral("Вельтарин 2000")),
                 qPrintable(QStringLiteral("the word from the authors reads: ") + seen.front().text));
    }

    // The wallet is set when the window first takes the focus, never again:
    // not when a message closes, not on return from another window.
    // The arrow keys choose the next or previous option only by themselves:
    // held with Shift, Ctrl or Alt they are another command's, and the option
    // and its focus stay as they were, in either group.
    void modifiedArrowsLeaveTheOptionAlone_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Shift+Down on a lane") << "RadioButton3" << int(Qt::Key_Down) << int(Qt::ShiftModifier);
        QTest::newRow("Ctrl+Up on a lane") << "RadioButton3" << int(Qt::Key_Up) << int(Qt::ControlModifier);
        QTest::newRow("Shift+Right on a lane") << "RadioButton3" << int(Qt::Key_Right) << int(Qt::ShiftModifier);
        QTest::newRow("Ctrl+Left on a lane") << "RadioButton3" << int(Qt::Key_Left) << int(Qt::ControlModifier);
        QTest::newRow("Alt+Down on a lane") << "RadioButton3" << int(Qt::Key_Down) << int(Qt::AltModifier);
        QTest::newRow("Ctrl+Shift+Down on a stake")
            << "RadioButton10" << int(Qt::Key_Down) << int(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("Shift+Up on a stake") << "RadioButton10" << int(Qt::Key_Up) << int(Qt::ShiftModifier);
    }
    void modifiedArrowsLeaveTheOptionAlone()
    {
        QFETCH(QString, option);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QVERIFY(ShowAndActivate());
        Form1->SpeedButton1Click(Form1->SpeedButton1);
        auto* chosen = static_cast<TRadioButton*>(Control(option));
        chosen->SetChecked(true);
        chosen->Widget()->setFocus();
        QWindow* window = Form1->Widget()->windowHandle();

        for (int i = 0; i < 3; ++i)
            QTest::keyClick(window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        QCOMPARE(Focused(), option);
        QVERIFY(chosen->Checked());
        for (TControl* control : AllControls()) {
            if (auto* other = dynamic_cast<TRadioButton*>(control); other && other != chosen
                && other->Parent() == chosen->Parent())
                QVERIFY2(!other->Checked(), qPrintable(QString::fromStdString(other->Name()) + " was chosen"));
        }
        // The same key by itself steps on.
        QTest::keyClick(window, Qt::Key(key));
        QVERIFY(Focused() != option);
    }

    void activationHappensOnce()
    {
        QVERIFY(ShowAndActivate());
        QCOMPARE(QString::fromStdString(Form1->Label8->Caption()), QStringLiteral("5000"));
        QCOMPARE(Wallet, 5000);

        Wallet = 123;
        Form1->Label8->SetCaption("123");

        const QList<SeenMessage> seen = AnswerMessages([] { Form1->SpeedButton2Click(nullptr); });
        QCOMPARE(seen.size(), 1);
        // The message took the focus; the window takes it back.
        QVERIFY(!Form1->Widget()->isActiveWindow());
        Form1->Widget()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1->Widget()));
        QCOMPARE(QString::fromStdString(Form1->Label8->Caption()), QStringLiteral("123"));

        QWidget other;
        other.resize(100, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!Form1->Widget()->isActiveWindow());
        Form1->Widget()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1->Widget()));

        QCOMPARE(QString::fromStdString(Form1->Label8->Caption()), QStringLiteral("123"));
        QCOMPARE(Wallet, 123);
    }

    // Where nothing has given the window the focus yet, the first click or key
    // raises the activation before the click or key itself is handled: a
    // click on the window where no control lies, and a key on "Выход", neither
    // of which runs a command (a command raises the activation by itself).
    void firstInputActivatesBeforeItIsHandled_data()
    {
        QTest::addColumn<bool>("click");
        QTest::newRow("click") << true;
        QTest::newRow("key") << false;
    }
    void firstInputActivatesBeforeItIsHandled()
    {
        QFETCH(bool, click);
        Form1->Show();
        // Headless, the window system's activation arrives only with the next
        // round of events, so nothing has activated the window yet.
        if (Form1->Widget()->isActiveWindow() || Form1->Label8->Caption() != "Label8")
            QSKIP("the window was activated at once; no input can come first");

        // What the wallet shows when the input reaches its control.
        class Arrival : public QObject {
        public:
            Arrival(QWidget* target, QEvent::Type type) : m_target(target), m_type(type)
            {
                target->installEventFilter(this);
            }
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (watched == m_target && event->type() == m_type && !arrived) {
                    arrived = true;
                    wallet = QString::fromStdString(Form1->Label8->Caption());
                    activeByWindowSystem = m_target->isActiveWindow();
                }
                return false;
            }
            bool arrived = false;
            QString wallet;
            bool activeByWindowSystem = false;

        private:
            QWidget* m_target;
            QEvent::Type m_type;
        };
        QWidget* window = Form1->Widget();
        QPoint bare(-1, -1);
        for (int y = 0; y < window->height() && bare.x() < 0; y += 4) {
            for (int x = 0; x < window->width() && bare.x() < 0; x += 4) {
                if (!window->childAt(x, y))
                    bare = QPoint(x, y);
            }
        }
        QVERIFY2(bare.x() >= 0, "no place of the start screen is bare of controls");
        QWidget* target = click ? window : Form1->Button1->Widget();
        Arrival arrival(target, click ? QEvent::MouseButtonPress : QEvent::KeyPress);
        if (click)
            QTest::mouseClick(window, Qt::LeftButton, {}, bare);
        else
            QTest::keyClick(target, Qt::Key_A);
        QVERIFY2(arrival.arrived, click ? "the click never reached the window" : "the key never reached \"Выход\"");
        if (arrival.activeByWindowSystem)
            QSKIP("the window system activated the window before the input arrived");
        QVERIFY2(arrival.wallet == QStringLiteral("5000"),
                 qPrintable(QStringLiteral("the wallet Label8 showed \"%1\" when the first %2 arrived, want \"5000\" "
                                           "(the window's activation first)")
                                .arg(arrival.wallet, click ? QStringLiteral("click") : QStringLiteral("key"))));

        // The window system's own activation, arriving late, changes nothing.
        Form1->Label8->SetCaption("123");
        QVERIFY(QTest::qWaitForWindowActive(Form1->Widget()));
        QVERIFY2(Form1->Label8->Caption() == "123",
                 qPrintable(QStringLiteral("the late activation set the wallet Label8 again, to \"%1\"")
                                .arg(QString::fromStdString(Form1->Label8->Caption()))));
    }

private:
    std::unique_ptr<FreshForm> m_form;
};

QTEST_MAIN(WindowTest)
#include "tst_window.moc"
