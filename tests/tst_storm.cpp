// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// A storm of random input: clicks anywhere in the window and keys (Tab,
// Space, Enter, Esc, arrows) on both screens, through the real handlers, with
// every message answered as it appears. After every race the settlement must
// follow the payout rules exactly, and between races the money must not move.
//
// Each storm is drawn from one seed, the race's steps too, so a seed replays
// the same storm: a failure names its seed and the data row to run again
// (tst_storm "everyRaceOfAStormIsSettledFairly:ROW"); VELTARIN_STORM_SEED=N
// adds a storm of seed N to the rows.

#include "TestSupport.h"

#include <QAbstractButton>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>

namespace {

constexpr int EventsPerStorm = 3000;
// A storm that ran fewer races than this hardly tested the settlement.
constexpr int FewestRaces = 20;

const int Keys[] = {Qt::Key_Tab,    Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape,
                    Qt::Key_Left,   Qt::Key_Right, Qt::Key_Up,     Qt::Key_Down};

// Sums of money stop at the ends of the 32-bit range; worked out here in 64
// bits, apart from the game's own arithmetic.
int Saturated(std::int64_t value)
{
    return int(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// What a race will be judged against, taken before each event.
struct Before {
    int wallet = 0;
    String walletText;
    int stake = 0;
    int chosenLane = 0;
    bool linedUp = false;

    static Before Now()
    {
        Before b;
        b.wallet = Wallet;
        b.walletText = Form1->Label8->Caption();
        b.stake = Stake;
        const QList<TRadioButton*> options = StakeOptions();
        for (std::size_t i = 0; i < std::size_t(options.size()); ++i) {
            if (options[qsizetype(i)]->Checked())
                b.stake = i < std::size(FixedStakes) ? FixedStakes[i] : StrToInt(b.walletText);
        }
        for (int lane = 1; lane <= LaneCount; ++lane) {
            if (Form1->ChoiceButton(lane)->Checked())
                b.chosenLane = lane;
        }
        b.linedUp = true;
        for (int lane = 1; lane <= LaneCount; ++lane)
            b.linedUp = b.linedUp && Form1->DeerMarker(lane)->Left() == StartLeft;
        return b;
    }
};

// The first rule a finished race broke, or nothing.
QString RaceProblem(const Before& before)
{
    QList<int> places;
    for (int lane = 1; lane <= LaneCount; ++lane) {
        bool number = false;
        places << Text(Form1->PlaceLabel(lane)).toInt(&number);
        if (!number)
            return QStringLiteral("lane %1's place reads \"%2\"").arg(lane).arg(Text(Form1->PlaceLabel(lane)));
    }
    QList<int> sorted = places;
    std::sort(sorted.begin(), sorted.end());
    if (sorted != QList<int>{1, 2, 3, 4, 5, 6, 7})
        return QStringLiteral("places are not 1 … 7 once each");

    int leader = 0;
    for (int lane = 1; lane <= LaneCount; ++lane) {
        const int left = Form1->DeerMarker(lane)->Left();
        if (left < StartLeft)
            return QStringLiteral("lane %1's deer stands at %2, behind the start").arg(lane).arg(left);
        leader = std::max(leader, left);
    }
    if (before.linedUp && (leader < FinishLeft || leader > FinishLeft + MaxStep - 1))
        return QStringLiteral("the leader stopped at %1").arg(leader);

    if (Stake != before.stake)
        return QStringLiteral("the stake taken is %1, the option said %2").arg(Stake).arg(before.stake);
    const QString pot = QString::fromStdString(IntToStr(Saturated(7 * std::int64_t(before.stake))));
    if (Text(Form1->Label9) != pot)
        return QStringLiteral("the pot reads %1, not %2").arg(Text(Form1->Label9), pot);

    if (before.chosenLane == 0)
        return QStringLiteral("a race ran with no deer chosen");
    const int place = places[before.chosenLane - 1];
    const int times = Payout(place);
    const std::int64_t change = times > 0 ? Saturated(std::int64_t(times) * before.stake) : -std::int64_t(before.stake);
    const int wallet = Saturated(before.wallet + change);
    if (Wallet != wallet || Text(Form1->Label8) != QString::fromStdString(IntToStr(wallet)))
        return QStringLiteral("lane %1 came %2 on a stake of %3: the wallet went from %4 to %5 (shown %6), not %7")
            .arg(before.chosenLane).arg(place).arg(before.stake).arg(before.wallet).arg(Wallet)
            .arg(Text(Form1->Label8)).arg(wallet);
    const QString won = QString::fromStdString(IntToStr(Saturated(std::int64_t(wallet) - before.wallet)));
    if (Text(Form1->Label10) != won)
        return QStringLiteral("the winnings read %1, not %2").arg(Text(Form1->Label10), won);
    if (Form1->RadioButton15->Enabled() != (Wallet >= 0))
        return QStringLiteral("\"все\" is %1 with %2 in the wallet")
            .arg(Form1->RadioButton15->Enabled() ? QStringLiteral("offered") : QStringLiteral("not offered"))
            .arg(Wallet);
    return {};
}

// One storm: its input and the race's steps both come from the seed.
class Storm {
public:
    explicit Storm(unsigned seed) : m_input(seed), m_answers(seed + 1), m_steps(seed + 2) {}

    int races = 0;
    int messages = 0;
    int closes = 0;
    // What each event was and what it left, for comparing two storms.
    QStringList trace;

    // Runs the storm; returns the first broken rule, with the event it
    // happened at, or nothing.
    QString Run(int events)
    {
        SetRandomSource([this](int range) {
            ++m_draws;
            return std::uniform_int_distribution<int>(0, range - 1)(m_steps);
        });
        QTimer hand;
        hand.setInterval(1);
        QObject::connect(&hand, &QTimer::timeout, [this] { Answer(); });
        hand.start();

        for (int event = 1; event <= events; ++event) {
            const Before before = Before::Now();
            m_draws = 0;
            const QString what = Act();
            trace << QStringLiteral("%1 → %2 %3").arg(what).arg(Wallet).arg(Text(Form1->PlaceLabel(1)));
            QString problem;
            if (m_stuck) {
                problem = QStringLiteral("a message did not close on Enter or Esc");
            } else if (m_draws > 0) {
                ++races;
                problem = RaceProblem(before);
            } else if (Wallet != before.wallet || Form1->Label8->Caption() != before.walletText) {
                problem = QStringLiteral("the wallet went from %1 to %2 (shown %3) without a race")
                              .arg(before.wallet).arg(Wallet).arg(Text(Form1->Label8));
            }
            if (!problem.isEmpty())
                return QStringLiteral("event %1 (%2): %3").arg(event).arg(what, problem);
            // "Выход" ends the game; the storm starts it again, money and all.
            if (!Form1->Widget()->isVisible()) {
                ++closes;
                if (!ShowAndActivate())
                    return QStringLiteral("event %1 (%2): the window did not come back").arg(event).arg(what);
            }
        }
        return {};
    }

private:
    int Draw(int range) { return std::uniform_int_distribution<int>(0, range - 1)(m_input); }

    // One click or key; says which.
    QString Act()
    {
        QWidget* window = Form1->Widget();
        const int kind = Draw(10);
        if (kind < 7) {
            // Anywhere in the window, or, more often, somewhere on one of the
            // shown controls that answer a click, so that the small buttons
            // get their share.
            QPoint at(Draw(window->width()), Draw(window->height()));
            if (kind >= 3) {
                QList<QWidget*> shown;
                for (QWidget* w : window->findChildren<QWidget*>()) {
                    const bool answers = qobject_cast<QAbstractButton*>(w) || w->focusPolicy() != Qt::NoFocus;
                    if (answers && w->isVisible() && w->width() > 0 && w->height() > 0)
                        shown << w;
                }
                if (!shown.isEmpty()) {
                    QWidget* w = shown[Draw(int(shown.size()))];
                    at = w->mapTo(window, QPoint(Draw(w->width()), Draw(w->height())));
                }
            }
            QWidget* target = window->childAt(at);
            if (!target)
                target = window;
            QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(window, at));
            return QStringLiteral("click %1,%2 on %3").arg(at.x()).arg(at.y()).arg(target->objectName());
        }
        const int key = Keys[Draw(int(std::size(Keys)))];
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        QTest::keyClick(target, Qt::Key(key));
        return QStringLiteral("key %1 on %2").arg(QKeySequence(key).toString(), target->objectName());
    }

    // Answers the open message with Enter or Esc; a message that stays open
    // after many tries is closed for the test, which then fails.
    void Answer()
    {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        if (++m_tries > 50) {
            m_stuck = true;
            if (auto* dialog = qobject_cast<QDialog*>(box))
                dialog->reject();
            return;
        }
        const int key = std::uniform_int_distribution<int>(0, 1)(m_answers) == 0 ? Qt::Key_Return : Qt::Key_Escape;
        QWidget* target = box->focusWidget() ? box->focusWidget() : box;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
        if (!box->isVisible()) {
            ++messages;
            m_tries = 0;
        }
    }

    std::mt19937 m_input;
    std::mt19937 m_answers;
    std::mt19937 m_steps;
    int m_draws = 0;
    int m_tries = 0;
    bool m_stuck = false;
};

} // namespace

class StormTest : public QObject {
    Q_OBJECT
private slots:
    void everyRaceOfAStormIsSettledFairly_data()
    {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<int>("wallet");
        // Near the ends of the range the pot and the wallet stop at the ends.
        QTest::newRow("seed 1") << 1u << StartingWallet;
        QTest::newRow("seed 2, near the top of the range") << 2u << 2147000000;
        QTest::newRow("seed 3, deep in debt") << 3u << -2147000000;
        bool given = false;
        const unsigned seed = qEnvironmentVariableIntValue("VELTARIN_STORM_SEED", &given);
        if (given)
            QTest::addRow("seed %u from VELTARIN_STORM_SEED", seed) << seed << StartingWallet;
    }
    void everyRaceOfAStormIsSettledFairly()
    {
        QFETCH(unsigned, seed);
        QFETCH(int, wallet);
        FreshForm form;
        QVERIFY(ShowAndActivate());
        StartWallet(wallet);

        Storm storm(seed);
        const QString problem = storm.Run(EventsPerStorm);

        qInfo("seed %u: %d races, %d messages answered, %d times ended and started again", seed, storm.races,
              storm.messages, storm.closes);
        QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("seed %1, %2; replay: tst_storm \"%3:%4\"")
                                                   .arg(seed).arg(problem)
                                                   .arg(QLatin1String(QTest::currentTestFunction()),
                                                        QLatin1String(QTest::currentDataTag()))));
        QVERIFY2(storm.races >= FewestRaces, qPrintable(QStringLiteral("seed %1 ran only %2 races")
                                                            .arg(seed).arg(storm.races)));
    }

    // Nothing but the seed decides a storm: not the clock, not the order of
    // the windows.
    void aSeedReplaysTheSameStorm()
    {
        QStringList traces[2];
        for (QStringList& trace : traces) {
            FreshForm form;
            QVERIFY(ShowAndActivate());
            Storm storm(7);
            QCOMPARE(storm.Run(400), QString());
            QVERIFY(storm.races > 0);
            trace = storm.trace;
        }
        QCOMPARE(traces[0], traces[1]);
    }
};

QTEST_MAIN(StormTest)
#include "tst_storm.moc"
