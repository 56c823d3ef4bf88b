// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// Shared helpers for the widget tests: a fresh window for each test, and a
// hand that answers the modal messages.

#include "TestEnvironment.h"

#include "main/main.h"
#include "platform/CommandQueue.h"
#include "race/race.h"
#include "race/spoken.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <functional>

// Gives each test its own window, as the program builds it, and the money as
// it stands before the window's first activation.
class FreshForm {
public:
    FreshForm()
    {
        SetUpClassicLook("Veltarin", GameIdentity);
        Form1 = new TForm1();
        Wallet = StartingWallet;
        PreviousWallet = 0;
        Stake = 0;
    }
    ~FreshForm()
    {
        delete Form1;
        Form1 = nullptr;
        SetRandomSource({});
    }
    FreshForm(const FreshForm&) = delete;
    FreshForm& operator=(const FreshForm&) = delete;
};

// A race that will not end is ended by giant steps after this many draws of
// the scripted generator; a test that counts the draws then fails on the count.
constexpr int RunawayDraws = 100000;

// Scripts the generator: step gets the number of earlier draws and the range
// asked for, and says how far the deer whose turn it is moves. After
// RunawayDraws draws every step is a giant one, which ends any race.
inline void ScriptDraws(std::function<int(int draw, int range)> step)
{
    SetRandomSource([step = std::move(step), draw = 0](int range) mutable {
        const int earlier = draw++;
        return earlier >= RunawayDraws ? FinishLeft : step(earlier, range);
    });
}

// The stake options: the fixed sums in the order of FixedStakes, then "все",
// which stakes the wallet as its label shows it.
inline QList<TRadioButton*> StakeOptions()
{
    const QList<TRadioButton*> options = {Form1->RadioButton8,  Form1->RadioButton9,  Form1->RadioButton10,
                                          Form1->RadioButton11, Form1->RadioButton12, Form1->RadioButton13,
                                          Form1->RadioButton14, Form1->RadioButton15};
    Q_ASSERT(std::size_t(options.size()) == std::size(FixedStakes) + 1);
    return options;
}

// The wallet as earlier races might have left it: the money, its text, and
// "все" offered only while the wallet is 0 or more.
inline void StartWallet(int wallet)
{
    Wallet = wallet;
    Form1->Label8->SetCaption(IntToStr(wallet));
    Form1->RadioButton15->SetEnabled(wallet >= 0);
}

// A control's text.
inline QString Text(const TControl* control)
{
    return QString::fromStdString(control->Caption());
}

// A control of the window by its name.
inline TControl* Control(const QString& name)
{
    return Form1->FindControl(name.toStdString());
}

// Every control below a container, depth first, each before its children.
inline QList<TControl*> AllControls(const TWinControl* container = Form1)
{
    QList<TControl*> controls;
    for (TControl* control : container->Controls()) {
        controls.append(control);
        if (const auto* inner = dynamic_cast<const TWinControl*>(control))
            controls.append(AllControls(inner));
    }
    return controls;
}

// Shows the window as the program does and waits until it is the active one.
inline bool ShowAndActivate()
{
    Form1->Show();
    return QTest::qWaitForWindowActive(Form1->Widget());
}

// Everything one modal message showed.
struct SeenMessage {
    QString title;
    QString text;
};

// Runs action, which is expected to open modal messages, and answers each by
// pressing the given key (Enter by default) once it is showing. Returns what
// the messages showed, in order.
inline QList<SeenMessage> AnswerMessages(const std::function<void()>& action, int key = Qt::Key_Return)
{
    QList<SeenMessage> seen;
    QTimer hand;
    hand.setInterval(10);
    QObject::connect(&hand, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        SeenMessage message;
        message.title = box->windowTitle();
        if (auto* messageBox = qobject_cast<QMessageBox*>(box))
            message.text = messageBox->text();
        seen.append(message);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(box->focusWidget() ? box->focusWidget() : box, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(box->focusWidget() ? box->focusWidget() : box, &release);
    });
    hand.start();
    action();
    hand.stop();
    return seen;
}

// Lets the event loop hand on what waited for a command's end (clicks, keys,
// a screen reader's actions), one after the other, until nothing runs and
// nothing waits, or ten seconds have gone.
inline void RunHeldWork()
{
    QElapsedTimer time;
    time.start();
    while (!CommandQueue::Idle() && time.elapsed() < 10000)
        QCoreApplication::processEvents();
}
