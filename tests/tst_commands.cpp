// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The window's commands: "Марш" and its two refusals, the line-up, "Закрыть",
// the about message and "Выход"; the arrow keys that choose in the option
// groups; clicks, keys and a screen reader's actions made while a race runs,
// a flood of them, and a command that ends by an exception.

#include "TestSupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QEventLoop>
#include <QMouseEvent>
#include <QWindow>

#include <algorithm>
#include <stdexcept>

namespace {

const QString BackToStart = QStringLiteral("Верните оленей на старт. Настарт/Внимание");
const QString ChooseDeer = QStringLiteral("Выберите оленя");

// AnswerMessages, with a way out for a message that the key does not close:
// after a few seconds the message is closed for the test, which then sees it
// answered over and over.
QList<SeenMessage> Answer(const std::function<void()>& action, int key = Qt::Key_Return)
{
    QTimer rescue;
    rescue.setInterval(3000);
    QObject::connect(&rescue, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            box->done(QDialog::Accepted);
    });
    rescue.start();
    return AnswerMessages(action, key);
}

// Counts the draws; every deer steps 6, so a race from the line-up takes 93
// ticks and ends with the places in lane order.
struct CountedDraws {
    int count = 0;
    std::function<void(int)> onDraw;
    void Install()
    {
        ScriptDraws([this](int, int) {
            ++count;
            if (onDraw)
                onDraw(count);
            return MaxStep;
        });
    }
};

// The money and its texts.
QStringList Money()
{
    return {QString::number(Wallet), QString::number(PreviousWallet), QString::number(Stake),
            Text(Form1->Label8), Text(Form1->Label9), Text(Form1->Label10)};
}

// The chosen deer, the chosen stake and whether "все" is offered.
QStringList Choices()
{
    QStringList choices;
    for (int lane = 1; lane <= LaneCount; ++lane)
        choices << QString::number(Form1->ChoiceButton(lane)->Checked());
    for (const TRadioButton* option : StakeOptions())
        choices << QString::number(option->Checked());
    choices << QString::number(Form1->RadioButton15->Enabled());
    return choices;
}

// Where each deer stands and the place beside it.
QStringList Track()
{
    QStringList track;
    for (int lane = 1; lane <= LaneCount; ++lane)
        track << QStringLiteral("%1 %2").arg(Form1->DeerMarker(lane)->Left()).arg(Text(Form1->PlaceLabel(lane)));
    return track;
}

QStringList LinedUpTrack()
{
    return QStringList(LaneCount, QStringLiteral("37 0"));
}

QList<bool> RaceScreen()
{
    return {Form1->GroupBox1->Visible(), Form1->Bevel1->Visible(), Form1->Panel6->Visible()};
}

const QList<bool> Shown{true, true, true};
const QList<bool> Hidden{false, false, false};

// Money that no race of these tests would leave behind, so any change shows.
void OddMoney()
{
    Wallet = 4321;
    PreviousWallet = 4421;
    Stake = 100;
    Form1->Label8->SetCaption("4321");
    Form1->Label9->SetCaption("700");
    Form1->Label10->SetCaption("-100");
}

// A whole race as the player runs it, chosen deer in lane 2 on "500": it
// ends with lane 2 second and the wallet at 6000.
bool PlayRace(CountedDraws& draws)
{
    Form1->FormActivate(Form1);
    Form1->SpeedButton1Click(Form1->SpeedButton1);
    Form1->ChoiceButton(2)->SetChecked(true);
    Form1->RadioButton10->SetChecked(true);
    draws.Install();
    return Answer([] { Form1->Button3Click(Form1->Button3); }).isEmpty() && Wallet == 6000;
}


// What the player or a screen reader does while the deer run, one step each
// ten draws: "key:Down" (a key to the window), "click:Button2" (a click on a
// control, as the display delivers it), "press:RadioButton6" and
// "toggle:RadioButton10" (a screen reader's action on a control).
void Act(const QString& step)
{
    const QString what = step.section(':', 0, 0);
    const QString name = step.section(':', 1);
    QWindow* window = Form1->Widget()->windowHandle();
    if (what == QLatin1String("key")) {
        const QKeySequence key = QKeySequence::fromString(name);
        QTest::keyClick(window, Qt::Key(key[0].key()));
        return;
    }
    QWidget* widget = Control(name)->Widget();
    if (what == QLatin1String("click")) {
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, widget->mapTo(Form1->Widget(), widget->rect().center()));
        return;
    }
    QAccessibleInterface* reading = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(reading && reading->actionInterface());
    reading->actionInterface()->doAction(what == QLatin1String("press") ? QAccessibleActionInterface::pressAction()
                                                                       : QAccessibleActionInterface::toggleAction());
}

// Notes the name of every control whose command runs, in order, and how deep
// the stack was then.
struct CommandLog {
    QStringList ran;
    QList<quintptr> depths;
    void Install()
    {
        for (TControl* control : AllControls()) {
            if (!dynamic_cast<TButton*>(control) && !dynamic_cast<TRadioButton*>(control)
                && !dynamic_cast<TSpeedButton*>(control))
                continue;
            control->OnClick = [this, name = QString::fromStdString(control->Name()),
                                handler = control->OnClick](TObject* sender) {
                volatile char here = 0;
                ran << name;
                depths << quintptr(&here);
                if (handler)
                    handler(sender);
            };
        }
    }
};

// The race screen, lined up, deer 1 chosen with the focus on it, the stake
// 100; "Марш" is pressed without moving the focus, and steps is done while
// the deer run. Every deer steps 6, so each race ends in lane order.
QList<SeenMessage> RaceWithInput(CountedDraws& draws, const QStringList& steps)
{
    Form1->SpeedButton1Click(Form1->SpeedButton1);
    Form1->ChoiceButton(1)->SetChecked(true);
    Form1->RadioButton9->SetChecked(true);
    Form1->ChoiceButton(1)->Widget()->setFocus();
    draws.onDraw = [&](int draw) {
        if (draw % 10 == 0 && draw / 10 <= steps.size() && draw <= LaneCount * 93)
            Act(steps[draw / 10 - 1]);
    };
    draws.Install();
    return Answer([] {
        static_cast<QAbstractButton*>(Form1->Button3->Widget())->click();
        RunHeldWork();
    });
}

QString Chosen()
{
    for (int lane = 1; lane <= LaneCount; ++lane) {
        if (Form1->ChoiceButton(lane)->Checked())
            return QString::fromStdString(Form1->ChoiceButton(lane)->Name());
    }
    return {};
}

} // namespace

class CommandsTest : public QObject {
    Q_OBJECT
private slots:
    void goRefusesWithOneMessageAndChangesNothing_data()
    {
        QTest::addColumn<bool>("afterRace");
        QTest::addColumn<int>("laneOneLeft");
        QTest::addColumn<int>("chosenLane");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("message");
        // laneOneLeft 0 leaves lane 1 where the race or the line-up left it.
        QTest::newRow("second Марш after a race") << true << 0 << 2 << int(Qt::Key_Return) << BackToStart;
        QTest::newRow("lane 1 one pixel past the start") << false << 38 << 4 << int(Qt::Key_Return) << BackToStart;
        QTest::newRow("no deer chosen") << false << 0 << 0 << int(Qt::Key_Return) << ChooseDeer;
        QTest::newRow("finished track and no deer chosen: start first")
            << true << 0 << 0 << int(Qt::Key_Return) << BackToStart;
        QTest::newRow("Esc closes the start message") << true << 0 << 5 << int(Qt::Key_Escape) << BackToStart;
        QTest::newRow("Esc closes the choice message") << false << 0 << 0 << int(Qt::Key_Escape) << ChooseDeer;
    }
    void goRefusesWithOneMessageAndChangesNothing()
    {
        QFETCH(bool, afterRace);
        QFETCH(int, laneOneLeft);
        QFETCH(int, chosenLane);
        QFETCH(int, key);
        QFETCH(QString, message);
        CountedDraws draws;
        FreshForm form;
        if (afterRace)
            QVERIFY(PlayRace(draws));
        else
            Form1->SpeedButton1Click(Form1->SpeedButton1);
        if (laneOneLeft)
            Form1->DeerMarker(1)->SetLeft(laneOneLeft);
        for (int lane = 1; lane <= LaneCount; ++lane)
            Form1->ChoiceButton(lane)->SetChecked(lane == chosenLane);
        OddMoney();
        Form1->RadioButton11->SetChecked(true);
        draws.count = 0;
        draws.Install();
        const QStringList money = Money();
        const QStringList choices = Choices();
        const QStringList track = Track();

        const QList<SeenMessage> seen = Answer([] { Form1->Button3Click(Form1->Button3); }, key);

        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].title, QStringLiteral("Information"));
        QCOMPARE(seen[0].text, message);
        QCOMPARE(draws.count, 0);
        QCOMPARE(Money(), money);
        QCOMPARE(Choices(), choices);
        QCOMPARE(Track(), track);
    }

    // Only lane 1 tells whether the deer are at the start.
    void goLooksOnlyAtLaneOne()
    {
        CountedDraws draws;
        FreshForm form;
        Form1->FormActivate(Form1);
        Form1->SpeedButton1Click(Form1->SpeedButton1);
        for (int lane = 2; lane <= LaneCount; ++lane)
            Form1->DeerMarker(lane)->SetLeft(300);
        Form1->ChoiceButton(3)->SetChecked(true);
        draws.Install();

        const QList<SeenMessage> seen = Answer([] { Form1->Button3Click(Form1->Button3); });

        QVERIFY(seen.isEmpty());
        QCOMPARE(draws.count, LaneCount * 49);
        QCOMPARE(Text(Form1->PlaceLabel(2)), QStringLiteral("1"));
    }

    // From the start screen the race was put away by "Закрыть", which hides
    // the race screen and nothing else; the line-up brings it back with the
    // deer at the start and the money and the choices as they were.
    void lineUpShowsTheRaceScreenAndResetsOnlyTheTrack_data()
    {
        QTest::addColumn<bool>("fromStartScreen");
        QTest::addColumn<bool>("byButton");
        QTest::newRow("lower picture, start screen") << true << false;
        QTest::newRow("Настарт/Внимание, start screen") << true << true;
        QTest::newRow("lower picture, race screen showing") << false << false;
        QTest::newRow("Настарт/Внимание, race screen showing") << false << true;
    }
    void lineUpShowsTheRaceScreenAndResetsOnlyTheTrack()
    {
        QFETCH(bool, fromStartScreen);
        QFETCH(bool, byButton);
        CountedDraws draws;
        FreshForm form;
        QVERIFY(PlayRace(draws));
        QCOMPARE(Money().mid(3), (QStringList{"6000", "3500", "1000"}));
        if (fromStartScreen) {
            const QStringList money = Money();
            const QStringList choices = Choices();
            const QStringList track = Track();

            Form1->Button4Click(Form1->Button4);

            QCOMPARE(Track(), track);
            QCOMPARE(Money(), money);
            QCOMPARE(Choices(), choices);
        }
        QCOMPARE(RaceScreen(), fromStartScreen ? Hidden : Shown);
        OddMoney();
        const QStringList money = Money();
        const QStringList choices = Choices();

        if (byButton)
            Form1->Button2Click(Form1->Button2);
        else
            Form1->SpeedButton1Click(Form1->SpeedButton1);

        QCOMPARE(RaceScreen(), Shown);
        QCOMPARE(Track(), LinedUpTrack());
        QCOMPARE(Money(), money);
        QCOMPARE(Choices(), choices);
    }

    // The window is already active, as it is once the game has started:
    // closing the message must not start the wallet again.
    void aboutMessageShowsTheCreditAndLeavesTheWallet()
    {
        FreshForm form;
        QVERIFY(ShowAndActivate());
        QCOMPARE(Text(Form1->Label8), QStringLiteral("5000"));
        Wallet = 777;
        Form1->Label8->SetCaption("777");

        QList<SeenMessage> seen;
        for (int time = 1; time <= 2; ++time) {
            seen += Answer([] { Form1->SpeedButton2Click(Form1->SpeedButton2); });
            // The window system hands the focus back to the window.
            Form1->Widget()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(Form1->Widget()));
        }

        QCOMPARE(seen.size(), 2);
        const QString start = QStringLiteral("Вельтарин 2000 ");
        const QString end =
            QStringLiteral("   Переделаю эту игрушку специально под ваши нужды.   Включу именное поздравление и т.п.");
        for (const SeenMessage& message : seen) {
            QCOMPARE(message.title, QStringLiteral("Information"));
            QVERIFY2(message.text.startsWith(start), qPrintable(message.text));
            QVERIFY2(message.text.endsWith(end), qPrintable(message.text));
            const QString credit = message.text.mid(start.size(), message.text.size() - start.size() - end.size());
            QVERIFY2(credit.contains(QStringLiteral("@example.org")), qPrintable(credit));
            QVERIFY(!credit.startsWith(' ') && !credit.endsWith(' '));
        }
        QCOMPARE(Wallet, 777);
        QCOMPARE(Text(Form1->Label8), QStringLiteral("777"));
    }

    void exitClosesTheWindowAndEndsTheLoop_data()
    {
        QTest::addColumn<bool>("raceScreen");
        QTest::newRow("start screen") << false;
        QTest::newRow("race screen") << true;
    }
    void exitClosesTheWindowAndEndsTheLoop()
    {
        QFETCH(bool, raceScreen);
        CountedDraws draws;
        FreshForm form;
        QVERIFY(ShowAndActivate());
        if (raceScreen)
            QVERIFY(PlayRace(draws));
        bool fellBack = false;
        QTimer fallback;
        fallback.setSingleShot(true);
        QObject::connect(&fallback, &QTimer::timeout, [&] {
            fellBack = true;
            QCoreApplication::exit(2);
        });
        fallback.start(5000);
        QTimer::singleShot(0, Form1->Widget(), [] { QTest::mouseClick(Form1->Button1->Widget(), Qt::LeftButton); });

        const int code = QApplication::exec();

        QVERIFY(!fellBack);
        QCOMPARE(code, 0);
        QVERIFY(!Form1->Widget()->isVisible());
    }

    // A click on "Марш" made while the deer run waits for the race to end and
    // is then handled like any other: the track is finished, so it is refused.
    void clickDuringARaceWaitsForItsEnd()
    {
        CountedDraws draws;
        FreshForm form;
        QVERIFY(ShowAndActivate());
        Form1->SpeedButton1Click(Form1->SpeedButton1);
        Form1->ChoiceButton(2)->SetChecked(true);
        Form1->RadioButton9->SetChecked(true);
        draws.onDraw = [](int draw) {
            if (draw != 10)
                return;
            QWidget* go = Form1->Button3->Widget();
            const QPointF at = QPointF(go->rect().center());
            const QPointF global = QPointF(go->mapToGlobal(go->rect().center()));
            QCoreApplication::postEvent(
                go, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
            QCoreApplication::postEvent(
                go, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        };
        draws.Install();

        const QList<SeenMessage> duringRace = Answer([] { Form1->Button3Click(Form1->Button3); });

        QVERIFY(duringRace.isEmpty());
        QCOMPARE(draws.count, LaneCount * 93);
        QStringList expected;
        for (int lane = 1; lane <= LaneCount; ++lane)
            expected << QStringLiteral("595 %1").arg(lane);
        QCOMPARE(Track(), expected);
        QCOMPARE(Text(Form1->Label8), QStringLiteral("5200"));
        const QStringList money = Money();

        const QList<SeenMessage> afterRace = Answer([] {
            QCoreApplication::processEvents();
            RunHeldWork();
        });

        QCOMPARE(afterRace.size(), 1);
        QCOMPARE(afterRace[0].text, BackToStart);
        QCOMPARE(draws.count, LaneCount * 93);
        QCOMPARE(Track(), expected);
        QCOMPARE(Money(), money);
    }

    // The player's click and key, made while the deer run and delivered to
    // the window as the display delivers them, wait for the race's end: the
    // chosen deer and the focus stay as they were meanwhile, the race is
    // settled on lane 1, and then the click chooses lane 3 (and takes the
    // focus there) before Down goes on to lane 4. The race itself started
    // from the keyboard, as a player starts it.
    void inputDuringARaceWaitsForItsEndInOrder()
    {
        CountedDraws draws;
        FreshForm form;
        QVERIFY(ShowAndActivate());
        Form1->SpeedButton1Click(Form1->SpeedButton1);
        Form1->ChoiceButton(1)->SetChecked(true);
        Form1->RadioButton9->SetChecked(true);
        QWidget* go = Form1->Button3->Widget();
        go->setFocus();
        QWindow* window = Form1->Widget()->windowHandle();
        QWidget* lane3 = Form1->ChoiceButton(3)->Widget();
        bool sent = false;
        bool unmoved = true;
        draws.onDraw = [&](int draw) {
            if (draw == 10) {
                sent = true;
                QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                                  lane3->mapTo(Form1->Widget(), lane3->rect().center()));
                QTest::keyClick(window, Qt::Key_Down);
            }
            unmoved = unmoved && Form1->ChoiceButton(1)->Checked() && !Form1->ChoiceButton(3)->Checked()
                && !Form1->ChoiceButton(4)->Checked() && QApplication::focusWidget() == go;
        };
        draws.Install();

        const QList<SeenMessage> seen = Answer([&] {
            QTest::keyClick(window, Qt::Key_Space);
            RunHeldWork();
        });

        QVERIFY(seen.isEmpty());
        QVERIFY(sent);
        QCOMPARE(draws.count, LaneCount * 93);
        QVERIFY(unmoved);
        // Every deer stepped 6: lane 1 won the tie, four times the stake.
        QCOMPARE(Text(Form1->Label8), QStringLiteral("5400"));
        QVERIFY(!Form1->ChoiceButton(3)->Checked());
        QVERIFY(Form1->ChoiceButton(4)->Checked());
        QCOMPARE(QApplication::focusWidget(), Form1->ChoiceButton(4)->Widget());
    }

    // What the player and a screen reader do while the deer run is handled
    // after the race, in the order it came, each after the one before has
    // wholly ended (its focus moved), each from the event loop and never
    // inside another's click: the refusals of many clicks on "Марш" open one
    // after the other at the same depth.
    void heldInputRunsAfterTheRaceInOrderAndFlat_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("ran");
        QTest::addColumn<int>("races");
        QTest::addColumn<int>("refusals");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("wallet");
        QTest::addColumn<bool>("sameWay");
        // sameWay: every step came the same way (keys, or clicks), so each
        // command after the race starts at the same depth of the stack.
        // Each race: the stake 100 on lane 1, first (+400), unless a step
        // changed the choice before a second race.
        QTest::newRow("Down three times goes on to deer 4")
            << QStringList{"key:Down", "key:Down", "key:Down"}
            << QStringList{"Button3", "RadioButton2", "RadioButton3", "RadioButton4"} << 1 << 0 << "RadioButton4"
            << "RadioButton4" << "5400" << true;
        QTest::newRow("Настарт/Внимание, then Марш: a line-up and a second race")
            << QStringList{"click:Button2", "click:Button3"} << QStringList{"Button3", "Button2", "Button3"} << 2 << 0
            << "RadioButton1" << "Button3" << "5800" << true;
        QTest::newRow("Марш five times: five refusals, one after the other")
            << QStringList(5, "click:Button3") << QStringList(6, "Button3") << 1 << 5 << "RadioButton1" << "Button3"
            << "5400" << true;
        QTest::newRow("a held key, then a screen reader's press")
            << QStringList{"key:Down", "press:RadioButton6"} << QStringList{"Button3", "RadioButton2", "RadioButton6"}
            << 1 << 0 << "RadioButton6" << "RadioButton2" << "5400" << false;
        QTest::newRow("a screen reader's press, then a held key")
            << QStringList{"press:RadioButton6", "key:Down"} << QStringList{"Button3", "RadioButton6", "RadioButton2"}
            << 1 << 0 << "RadioButton2" << "RadioButton2" << "5400" << false;
        // Deer 2 comes second in the second race, on the stake 500: +1000.
        QTest::newRow("keys, clicks and a screen reader's actions mixed")
            << QStringList{"press:RadioButton6", "key:Down", "toggle:RadioButton10", "click:Button2",
                           "press:Button3"}
            << QStringList{"Button3", "RadioButton6", "RadioButton2", "Button2", "Button3"} << 2 << 0
            << "RadioButton2" << "Button2" << "6400" << false;
        QTest::newRow("a click on a deer, then Up from it")
            << QStringList{"click:RadioButton5", "key:Up", "key:Up"}
            << QStringList{"Button3", "RadioButton5", "RadioButton4", "RadioButton3"} << 1 << 0 << "RadioButton3"
            << "RadioButton3" << "5400" << false;
    }
    void heldInputRunsAfterTheRaceInOrderAndFlat()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, ran);
        QFETCH(int, races);
        QFETCH(int, refusals);
        QFETCH(QString, chosen);
        QFETCH(QString, focus);
        QFETCH(QString, wallet);
        QFETCH(bool, sameWay);
        CountedDraws draws;
        FreshForm form;
        QVERIFY(ShowAndActivate());
        CommandLog log;
        log.Install();

        const QList<SeenMessage> seen = RaceWithInput(draws, steps);

        QCOMPARE(log.ran, ran);
        QCOMPARE(draws.count, races * LaneCount * 93);
        QCOMPARE(seen.size(), refusals);
        for (const SeenMessage& message : seen)
            QCOMPARE(message.text, BackToStart);
        QCOMPARE(Chosen(), chosen);
        // The window system gives the focus back after a message.
        Form1->Widget()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1->Widget()));
        QCOMPARE(QApplication::focusWidget(), Control(focus)->Widget());
        QCOMPARE(Text(Form1->Label8), wallet);
        QCOMPARE(QString::number(Wallet), wallet);
        const QList<quintptr> after = log.depths.mid(1);
        if (sameWay && !after.isEmpty()) {
            const auto [low, high] = std::minmax_element(after.begin(), after.end());
            QVERIFY2(*high - *low < 256, qPrintable(QStringLiteral("%1 bytes apart").arg(*high - *low)));
        }
        QVERIFY(CommandQueue::Idle());
    }

    // A flood of input while the deer run: as many events as the old
    // desktop's queue held are kept, the oldest, and handed on after the
    // race; the rest is dropped. Nothing grows without bound, nothing breaks.
    void aFloodDuringARaceKeepsItsOldestPart_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("control");
        QTest::newRow("100000 key events: Down pressed and let go") << "key:Down" << "RadioButton";
        QTest::newRow("100000 mouse events: clicks on deer 3") << "click:RadioButton3" << "RadioButton3";
    }
    void aFloodDuringARaceKeepsItsOldestPart()
    {
        QFETCH(QString, step);
        QFETCH(QString, control);
        CountedDraws draws;
        FreshForm form;
        QVERIFY(ShowAndActivate());
        CommandLog log;
        log.Install();
        // A press and a release each.
        const QStringList flood(50000, step);

        Form1->SpeedButton1Click(Form1->SpeedButton1);
        Form1->ChoiceButton(1)->SetChecked(true);
        Form1->RadioButton9->SetChecked(true);
        Form1->ChoiceButton(1)->Widget()->setFocus();
        draws.onDraw = [&](int draw) {
            if (draw == 10) {
                for (const QString& one : flood)
                    Act(one);
            }
        };
        draws.Install();
        const QList<SeenMessage> seen = Answer([] {
            static_cast<QAbstractButton*>(Form1->Button3->Widget())->click();
            RunHeldWork();
        });

        QVERIFY(seen.isEmpty());
        QVERIFY(CommandQueue::Idle());
        QCOMPARE(draws.count, LaneCount * 93);
        QCOMPARE(Text(Form1->Label8), QStringLiteral("5400"));
        // The old desktop's queue held 10,000 events for a window: 5,000
        // presses with their releases, each pair one command after "Марш".
        constexpr int OldDesktopQueue = 10000;
        QCOMPARE(log.ran.size(), 1 + OldDesktopQueue / 2);
        QCOMPARE(log.ran.first(), QStringLiteral("Button3"));
        for (const QString& name : log.ran.mid(1))
            QVERIFY2(name.startsWith(control), qPrintable(name));
        // Nothing is left pressed: the next click is a click.
        log.ran.clear();
        QTest::mouseClick(Form1->Widget()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          Form1->ChoiceButton(6)->Widget()->mapTo(Form1->Widget(),
                                                                  Form1->ChoiceButton(6)->Widget()->rect().center()));
        RunHeldWork();
        QCOMPARE(log.ran, QStringList{"RadioButton6"});
        QCOMPARE(Chosen(), QStringLiteral("RadioButton6"));
    }

    // A command that ends by an exception still ends: the next click runs,
    // and what waited for the failed one gets its turn. The exception is
    // thrown from a command run straight through the queue: Qt's widgets are
    // built without exceptions, so one thrown through a button's click would
    // skip their clean-up on the way out, which is Qt's matter, not ours.
    void aCommandEndedByAnExceptionLeavesTheWindowWorking()
    {
        FreshForm form;
        QVERIFY(ShowAndActivate());
        CommandLog log;
        log.Install();
        auto* button2 = static_cast<QAbstractButton*>(Form1->Button2->Widget());

        bool thrown = false;
        try {
            CommandQueue::Run(Form1->Widget(), [button2] {
                button2->click(); // held for its turn, as a click inside a command is
                throw std::runtime_error("lost");
            });
        } catch (const std::runtime_error&) {
            thrown = true;
        }

        QVERIFY(thrown);
        QVERIFY(!CommandQueue::Running());
        RunHeldWork();
        QCOMPARE(RaceScreen(), Shown);
        QCOMPARE(log.ran, QStringList{"Button2"});
        QVERIFY(CommandQueue::Idle());
    }

    // A screen reader presses only what shows: the start screen's pictures,
    // covered by the race screen, are not pressed; shown, they are.
    void aScreenReaderPressesOnlyWhatShows()
    {
        FreshForm form;
        QVERIFY(ShowAndActivate());
        CommandLog log;
        log.Install();
        const auto press = [](TControl* control) {
            return Answer([control] {
                QAccessibleInterface* reading = QAccessible::queryAccessibleInterface(control->Widget());
                reading->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                RunHeldWork();
            });
        };
        Form1->SpeedButton1Click(Form1->SpeedButton1);
        QVERIFY(!Form1->SpeedButton2->Widget()->isVisible());

        QVERIFY(press(Form1->SpeedButton2).isEmpty());
        QVERIFY(press(Form1->SpeedButton1).isEmpty());
        QCOMPARE(log.ran, QStringList());

        Form1->Button4Click(Form1->Button4);
        QCOMPARE(press(Form1->SpeedButton2).size(), 1);
        QCOMPARE(log.ran, QStringList{"SpeedButton2"});
    }

    // The arrow keys in an option group choose, as on the old desktop: they
    // go through the options in their order (lanes 1 to 7; stakes 0, 100,
    // 500, 1000, 2000, 5000, 10000, "все"), round from the last to the first,
    // pass a disabled option by, and choose and focus the option they reach.
    // Space still chooses the option that has the focus, and Tab still
    // enters a group at its chosen option.
    void arrowsChooseInTheirGroupInOrder_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("fromChosen");
        QTest::addColumn<int>("wallet");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("chosen");
        const int down = Qt::Key_Down;
        const int up = Qt::Key_Up;
        const int left = Qt::Key_Left;
        const int right = Qt::Key_Right;
        QTest::newRow("Down on lane 1 with no deer chosen")
            << "RadioButton1" << false << 5000 << QList<int>{down} << "RadioButton2";
        QTest::newRow("Up on lane 1 goes round to lane 7")
            << "RadioButton1" << true << 5000 << QList<int>{up} << "RadioButton7";
        QTest::newRow("Down on lane 7 goes round to lane 1")
            << "RadioButton7" << true << 5000 << QList<int>{down} << "RadioButton1";
        QTest::newRow("Right and Left go as Down and Up")
            << "RadioButton3" << true << 5000 << QList<int>{right, right, left} << "RadioButton4";
        QTest::newRow("stakes in their order, column after column")
            << "RadioButton8" << true << 5000 << QList<int>{down, down, down, down} << "RadioButton12";
        QTest::newRow("Down from 10000 reaches \"все\"")
            << "RadioButton14" << true << 5000 << QList<int>{down} << "RadioButton15";
        QTest::newRow("Down from 10000 passes a disabled \"все\" by, round to 0")
            << "RadioButton14" << true << -100 << QList<int>{down} << "RadioButton8";
        QTest::newRow("Up from 0 passes a disabled \"все\" by, round to 10000")
            << "RadioButton8" << true << -100 << QList<int>{up} << "RadioButton14";
        QTest::newRow("round the stakes and back")
            << "RadioButton13" << true << 5000 << QList<int>{down, down, down, down, up} << "RadioButton8";
        QTest::newRow("Space chooses the option with the focus")
            << "RadioButton5" << false << 5000 << QList<int>{Qt::Key_Space} << "RadioButton5";
    }
    void arrowsChooseInTheirGroupInOrder()
    {
        QFETCH(QString, from);
        QFETCH(bool, fromChosen);
        QFETCH(int, wallet);
        QFETCH(QList<int>, keys);
        QFETCH(QString, chosen);
        FreshForm form;
        QVERIFY(ShowAndActivate());
        Form1->SpeedButton1Click(Form1->SpeedButton1);
        StartWallet(wallet);
        auto* start = static_cast<TRadioButton*>(Control(from));
        start->SetChecked(fromChosen);
        start->Widget()->setFocus();
        QWindow* window = Form1->Widget()->windowHandle();

        for (int key : keys)
            QTest::keyClick(window, Qt::Key(key));

        auto* option = static_cast<TRadioButton*>(Control(chosen));
        QVERIFY(option->Checked());
        QCOMPARE(QApplication::focusWidget(), option->Widget());
        // The other group keeps its choice: the stake 0, or no deer.
        const bool lanes = chosen.mid(QStringLiteral("RadioButton").size()).toInt() <= LaneCount;
        QCOMPARE(Form1->RadioButton8->Checked(), lanes || chosen == QLatin1String("RadioButton8"));
        if (!lanes) {
            for (int lane = 1; lane <= LaneCount; ++lane)
                QVERIFY(!Form1->ChoiceButton(lane)->Checked());
        }
        QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(QApplication::focusWidget() != option->Widget());
        QTest::keyClick(window, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), option->Widget());
    }
};

QTEST_MAIN(CommandsTest)
#include "tst_commands.moc"
