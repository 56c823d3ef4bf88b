// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The window and its messages on a real X server under a window manager, at
// the screen size the run gives: the frame centred as the window manager
// really draws it, or kept on a screen too small for it with its title bar
// and "Выход" in reach; and a message's text wrapped at half the screen's
// width. What the window manager did is read back from X itself.

#include "TestSupport.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QWindow>

namespace {

QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000))
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The frame the window manager put around a window, from _NET_FRAME_EXTENTS;
// null until it has framed it.
QMargins FrameExtents(WId window)
{
    const QString out = Run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window),
                                                      QStringLiteral("_NET_FRAME_EXTENTS")});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(out);
    if (!m.hasMatch())
        return {};
    return QMargins(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(2).toInt(), m.captured(4).toInt());
}

// Where a window's own area is on the screen, as X has it.
QRect ClientOnScreen(WId window)
{
    const QString out = Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    const auto number = [&](const char* field) {
        const QRegularExpressionMatch m =
            QRegularExpression(QLatin1String(field) + QStringLiteral(":\\s+(-?\\d+)")).match(out);
        return m.hasMatch() ? m.captured(1).toInt() : -99999;
    };
    return QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                 number("Height"));
}

// The whole frame of a window on the screen, once the window manager has
// framed it and it has stopped moving; null if that does not happen.
QRect SettledFrame(const QWidget* widget)
{
    const WId id = widget->winId();
    QRect last;
    int steady = 0;
    for (int i = 0; i < 100 && steady < 3; ++i) {
        QTest::qWait(100);
        const QMargins frame = FrameExtents(id);
        const QRect outer = frame.isNull() ? QRect() : ClientOnScreen(id).marginsAdded(frame);
        steady = (!outer.isNull() && outer == last) ? steady + 1 : 0;
        last = outer;
    }
    return steady >= 3 ? last : QRect();
}

QString Describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Where the frame belongs: centred on the screen within a pixel (the halves
// of an odd size differ by one), or, if it is larger than the area left free,
// with its top-left corner at that area's.
void VerifyPlaced(const QRect& outer)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect whole = screen->geometry();
    const QRect room = screen->availableGeometry();
    const QString seen = QStringLiteral("frame %1 on screen %2").arg(Describe(outer), Describe(whole));
    if (outer.width() <= room.width()) {
        const int off = (outer.left() - whole.left()) - (whole.right() - outer.right());
        QVERIFY2(qAbs(off) <= 1, qPrintable(seen));
    } else {
        QVERIFY2(outer.left() == room.left(), qPrintable(seen));
    }
    if (outer.height() <= room.height()) {
        const int off = (outer.top() - whole.top()) - (whole.bottom() - outer.bottom());
        QVERIFY2(qAbs(off) <= 1, qPrintable(seen));
    } else {
        QVERIFY2(outer.top() == room.top(), qPrintable(seen));
    }
}

} // namespace

class OnScreenTest : public QObject {
    Q_OBJECT
private slots:
    void init() { m_form = std::make_unique<FreshForm>(); }
    void cleanup() { m_form.reset(); }

    void frameCentredOrKeptOnTheScreen()
    {
        QVERIFY(ShowAndActivate());
        const QRect outer = SettledFrame(Form1->Widget());
        QVERIFY2(!outer.isNull(), "the window manager never framed the window, or it kept moving");
        VerifyPlaced(outer);
        // The title bar is on the screen from its left end, its whole height,
        // and as far along as the screen is wide.
        const QRect client = ClientOnScreen(Form1->Widget()->winId());
        const QRect titleBar(outer.topLeft(), QPoint(outer.right(), client.top() - 1));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QRect shown = titleBar & screen;
        QVERIFY2(shown.topLeft() == titleBar.topLeft() && shown.height() == titleBar.height()
                     && shown.width() == std::min(titleBar.width(), screen.width()),
                 qPrintable("title bar " + Describe(titleBar) + ", shown " + Describe(shown)));
    }

    // "Выход", clicked where it shows on the screen, ends the game, whatever
    // the screen's size.
    void exitCanBeClicked()
    {
        QVERIFY(ShowAndActivate());
        QVERIFY(!SettledFrame(Form1->Widget()).isNull());
        const QRect client = ClientOnScreen(Form1->Widget()->winId());
        const QRect exit = QRect(Form1->Button1->Widget()->mapTo(Form1->Widget(), QPoint(0, 0)),
                                 Form1->Button1->Widget()->size())
                               .translated(client.topLeft());
        const QRect shown = exit & QGuiApplication::primaryScreen()->geometry();
        QVERIFY2(!shown.isEmpty(), qPrintable("\"Выход\" is off the screen at " + Describe(exit)));
        // The focus goes elsewhere first, so that only the click can end it.
        Form1->Widget()->setFocus();
        const QPoint at = shown.center();
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()),
                                                      QString::number(at.y()), QStringLiteral("click"),
                                                      QStringLiteral("1")});
        QVERIFY(QTest::qWaitFor([] { return !Form1->Widget()->isVisible(); }, 5000));
    }

    // The about message: its text on one line where half the screen holds
    // it, else wrapped to no more than half the screen's width, as few lines
    // as that width allows; the box centred, its title and button as ever.
    void messageWrapsAtHalfTheScreen()
    {
        QVERIFY(ShowAndActivate());
        QVERIFY(!SettledFrame(Form1->Widget()).isNull());
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const int half = screen.width() / 2;
        bool seen = false;
        QTimer hand;
        hand.setInterval(50);
        QObject::connect(&hand, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || seen)
                return;
            seen = true;
            hand.stop();
            const auto finish = qScopeGuard([box] { box->accept(); });
            const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            QVERIFY(label);
            QCOMPARE(box->windowTitle(), QStringLiteral("Information"));
            QCOMPARE(box->buttons().size(), 1);
            QCOMPARE(box->buttons().first()->text(), QStringLiteral("OK"));
            QCOMPARE(box->defaultButton(), box->escapeButton());
            const QFontMetrics metrics(label->font());
            const QString text = box->text();
            const int oneLine = metrics.horizontalAdvance(text);
            const auto linesIn = [&](int height) { return (height + metrics.leading()) / metrics.lineSpacing(); };
            const int lines = linesIn(label->contentsRect().height());
            const QString got = QStringLiteral("text %1 px wide in a label %2 px wide, %3 lines, screen %4 wide")
                                    .arg(oneLine).arg(label->width()).arg(lines).arg(screen.width());
            QVERIFY2(label->width() <= half, qPrintable(got));
            if (oneLine <= half) {
                QVERIFY2(lines == 1, qPrintable(got));
            } else {
                const int fewest =
                    linesIn(metrics.boundingRect(QRect(0, 0, half, 100000), Qt::TextWordWrap, text).height());
                QVERIFY2(lines == fewest, qPrintable(got + QStringLiteral(", %1 at most").arg(fewest)));
            }
            const QRect outer = SettledFrame(box);
            QVERIFY(!outer.isNull());
            VerifyPlaced(outer);
        });
        hand.start();
        Form1->SpeedButton2Click(nullptr);
        QVERIFY2(seen, "no message showed");
    }

private:
    std::unique_ptr<FreshForm> m_form;
};

QTEST_MAIN(OnScreenTest)
#include "tst_onscreen.moc"
