// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The race on the track: the run tick by tick, where it stops, and the ranking
// that writes the places beside the lanes.

#include "TestSupport.h"

#include <array>
#include <random>

namespace {

// Draws decided by the test. Each draw is counted and charged to the lane
// whose turn it is (lane 1 first in every tick), so a test knows how many
// ticks ran and how far each deer should have gone.
class ScriptedDraws {
public:
    using Step = std::function<int(int lane, int tick)>;

    explicit ScriptedDraws(Step step) : m_step(std::move(step)) {}

    void Install()
    {
        // A race that will not end is ended by giant steps; its count of
        // draws then fails the test.
        ScriptDraws([this](int, int range) {
            ranges.insert(range);
            const int lane = count % LaneCount + 1;
            const int tick = count / LaneCount + 1;
            ++count;
            const int step = m_step(lane, tick);
            moved[std::size_t(lane)] += step;
            return step;
        });
    }
    void Forget()
    {
        count = 0;
        moved = {};
        ranges.clear();
    }

    int count = 0;
    // Total of the steps given to each lane, by lane number.
    std::array<int, LaneCount + 1> moved = {};
    QSet<int> ranges;

private:
    Step m_step;
};

// The window as the player finds it after the start: the wallet shown, the
// race screen open and the deer lined up.
void LinedUp()
{
    Form1->FormActivate(Form1);
    Form1->SpeedButton1Click(Form1->SpeedButton1);
}

QList<int> Positions()
{
    QList<int> positions;
    for (int lane = 1; lane <= LaneCount; ++lane)
        positions.append(Form1->DeerMarker(lane)->Left());
    return positions;
}

QList<int> Places()
{
    QList<int> places;
    for (int lane = 1; lane <= LaneCount; ++lane)
        places.append(StrToInt(Form1->PlaceLabel(lane)->Caption()));
    return places;
}

QStringList PlaceTexts()
{
    QStringList texts;
    for (int lane = 1; lane <= LaneCount; ++lane)
        texts.append(QString::fromStdString(Form1->PlaceLabel(lane)->Caption()));
    return texts;
}

} // namespace

class RaceTest : public QObject {
    Q_OBJECT
private slots:
    // Markers placed at the finish, so that one tick of zero steps ends the
    // race and the ranking sees exactly these positions.
    void rankingGivesPlacesByPositionTiesToLowerLane_data()
    {
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<QList<int>>("places");
        QTest::newRow("two level in front: lower lane first")
            << QList<int>{580, 37, 600, 300, 600, 599, 37} << QList<int>{4, 6, 1, 5, 2, 3, 7};
        QTest::newRow("all level: lane order") << QList<int>{600, 600, 600, 600, 600, 600, 600}
                                               << QList<int>{1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("all apart") << QList<int>{592, 700, 650, 40, 1000, 37, 100}
                                   << QList<int>{4, 2, 3, 6, 1, 7, 5};
        QTest::newRow("bottom lane leads") << QList<int>{594, 595, 596, 597, 598, 599, 600}
                                           << QList<int>{7, 6, 5, 4, 3, 2, 1};
    }
    void rankingGivesPlacesByPositionTiesToLowerLane()
    {
        QFETCH(QList<int>, positions);
        QFETCH(QList<int>, places);
        ScriptedDraws draws([](int, int) { return 0; });
        FreshForm form;
        LinedUp();
        for (int lane = 1; lane <= LaneCount; ++lane)
            Form1->DeerMarker(lane)->SetLeft(positions[lane - 1]);
        draws.Install();

        RunRace();

        QCOMPARE(draws.count, LaneCount);
        QCOMPARE(Positions(), positions);
        QCOMPARE(Places(), places);
    }

    // The finish is looked at once all seven deer have moved, and the race
    // goes on while the leader is short of 592.
    void raceEndsAfterTheTickThatBringsTheLeaderTo592_data()
    {
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<int>("ticks");
        // From 37 a deer needs ceil(555 / step) ticks.
        QTest::newRow("every draw 6") << QList<int>{6, 6, 6, 6, 6, 6, 6} << 93;
        QTest::newRow("only a middle lane moves") << QList<int>{0, 0, 0, 6, 0, 0, 0} << 93;
        QTest::newRow("leader lands on 592 exactly") << QList<int>{1, 2, 3, 0, 4, 3, 5} << 111;
        QTest::newRow("leader in lane 1") << QList<int>{6, 5, 5, 5, 5, 5, 5} << 93;
    }
    void raceEndsAfterTheTickThatBringsTheLeaderTo592()
    {
        QFETCH(QList<int>, steps);
        QFETCH(int, ticks);
        ScriptedDraws draws([&](int lane, int) { return steps[lane - 1]; });
        FreshForm form;
        LinedUp();
        draws.Install();

        RunRace();
        QCoreApplication::processEvents();

        QCOMPARE(draws.count, LaneCount * ticks);
        QCOMPARE(draws.ranges, QSet<int>{MaxStep + 1});
        for (int lane = 1; lane <= LaneCount; ++lane)
            QCOMPARE(Form1->DeerMarker(lane)->Left(), StartLeft + ticks * steps[lane - 1]);
    }

    // Whatever the draws, a race from the line-up ends with the leader just
    // over the line, every deer where its own steps took it, and the places
    // 1 … 7 given in order of position.
    void everyRaceFromTheStartEndsJustOverTheLineWithSevenPlaces()
    {
        std::mt19937 generator(20000101);
        ScriptedDraws draws([&](int, int) { return std::uniform_int_distribution<int>(0, MaxStep)(generator); });
        FreshForm form;
        for (int race = 1; race <= 200; ++race) {
            LinedUp();
            draws.Forget();
            draws.Install();

            RunRace();

            QVERIFY2(draws.count >= LaneCount && draws.count % LaneCount == 0, qPrintable(QString::number(race)));
            const QList<int> positions = Positions();
            int leader = 0;
            for (int lane = 1; lane <= LaneCount; ++lane) {
                QCOMPARE(positions[lane - 1], StartLeft + draws.moved[std::size_t(lane)]);
                QVERIFY(positions[lane - 1] >= StartLeft);
                leader = std::max(leader, positions[lane - 1]);
            }
            QVERIFY2(leader >= FinishLeft && leader <= FinishLeft - 1 + MaxStep, qPrintable(QString::number(leader)));

            const QList<int> places = Places();
            QCOMPARE(QSet<int>(places.begin(), places.end()), (QSet<int>{1, 2, 3, 4, 5, 6, 7}));
            for (int a = 1; a <= LaneCount; ++a) {
                for (int b = a + 1; b <= LaneCount; ++b) {
                    const bool aAhead = positions[a - 1] >= positions[b - 1];
                    QCOMPARE(places[a - 1] < places[b - 1], aAhead);
                }
            }
        }
    }

    // A deer that never moved stands at the start, so "Марш" is taken again:
    // that race starts from where the others stopped and ends after one tick.
    void goAcceptedWhileLaneOneStillStandsAtTheStart()
    {
        bool second = false;
        ScriptedDraws draws([&](int lane, int) { return second ? 3 : lane == 1 ? 0 : 6; });
        FreshForm form;
        LinedUp();
        Form1->ChoiceButton(1)->SetChecked(true);
        draws.Install();
        QVERIFY(AnswerMessages([] { Form1->Button3Click(Form1->Button3); }).isEmpty());
        QCOMPARE(Form1->DeerMarker(1)->Left(), StartLeft);
        QCOMPARE(Places(), (QList<int>{7, 1, 2, 3, 4, 5, 6}));

        second = true;
        draws.Forget();
        const QList<SeenMessage> seen = AnswerMessages([] { Form1->Button3Click(Form1->Button3); });

        QVERIFY(seen.isEmpty());
        QCOMPARE(draws.count, LaneCount);
        QCOMPARE(Positions(), (QList<int>{40, 598, 598, 598, 598, 598, 598}));
        QCOMPARE(Places(), (QList<int>{7, 1, 2, 3, 4, 5, 6}));
    }

    void showPlaceIgnoresLanesOutsideTheTrack_data()
    {
        QTest::addColumn<int>("lane");
        QTest::newRow("0") << 0;
        QTest::newRow("8") << 8;
        QTest::newRow("-1") << -1;
        QTest::newRow("far out") << 1000000;
    }
    void showPlaceIgnoresLanesOutsideTheTrack()
    {
        QFETCH(int, lane);
        FreshForm form;
        for (int k = 1; k <= LaneCount; ++k)
            Form1->PlaceLabel(k)->SetCaption(IntToStr(k + 10));
        const QStringList before = PlaceTexts();

        ShowPlace(lane, 5);

        QCOMPARE(PlaceTexts(), before);
    }
};

QTEST_MAIN(RaceTest)
#include "tst_race.moc"
