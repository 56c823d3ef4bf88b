// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// What the game says to a screen reader's user in sentences of its own, and
// what its controls tell beyond their texts: the race heard in order (the
// start and the leader while the deer run, the result the moment they stop),
// every sum with its sign in words, and the whole standing after a race
// without changing the chosen deer. Headless: the sentences are caught as the
// game says them, with how they are sent.

#include "TestSupport.h"

#include <random>

namespace {

using Urgency = TControl::Urgency;

struct Sentence {
    QString words;
    Urgency urgency;
    bool placesShown; // the place labels already read 1 … 7 when it was said
    int leader;       // the lane in front then, of deer standing level the lower
};

// Hears every sentence the game says while it lives.
struct Ear {
    QList<Sentence> said;
    Ear()
    {
        TControl::SetAnnouncementWatch([this](const String& words, Urgency urgency) {
            bool shown = true;
            int leader = 1;
            for (int lane = 1; lane <= LaneCount; ++lane) {
                shown = shown && Form1->PlaceLabel(lane)->Caption() != "0";
                if (Form1->DeerMarker(lane)->Left() > Form1->DeerMarker(leader)->Left())
                    leader = lane;
            }
            said.append({QString::fromStdString(words), urgency, shown, leader});
        });
    }
    ~Ear() { TControl::SetAnnouncementWatch(nullptr); }
    Ear(const Ear&) = delete;
    Ear& operator=(const Ear&) = delete;
    QStringList Words() const
    {
        QStringList words;
        for (const Sentence& sentence : said)
            words << sentence.words;
        return words;
    }
};

QString Name(const TControl* control) { return control->Widget()->accessibleName(); }
QString Description(const TControl* control) { return control->Widget()->accessibleDescription(); }

// The race screen open, a deer and a stake chosen, the wallet as given.
void ReadyToGo(int lane, int stakeOption, int wallet)
{
    Form1->FormActivate(Form1);
    StartWallet(wallet);
    Form1->SpeedButton1Click(Form1->SpeedButton1);
    Form1->ChoiceButton(lane)->SetChecked(true);
    StakeOptions()[stakeOption]->SetChecked(true);
}

} // namespace

class SpokenTest : public QObject {
    Q_OBJECT
private slots:
    // Every deer steps 6, so lane N comes Nth and lane 1 leads all the way.
    // The start is said in passing and the leader as an aside, which may
    // never hold up what follows, both before the places show; the result at
    // once after them, with the stake and the pot; a loss and a
    // debt are said with "минус", never with a sign a voice may drop.
    void raceIsToldInOrderWithSignsInWords_data()
    {
        QTest::addColumn<int>("lane");
        QTest::addColumn<int>("stakeOption");
        QTest::addColumn<int>("wallet");
        QTest::addColumn<QString>("result");
        QTest::newRow("a win") << 1 << 1 << 5000
                               << "Олень 1 пришёл первым. Выигрыш 400. В кошельке 5400. Ставка 100, накону 700.";
        QTest::newRow("a loss") << 5 << 1 << 5000
                                << "Олень 5 пришёл пятым. Выигрыш минус 100. В кошельке 4900. Ставка 100, накону 700.";
        QTest::newRow("a loss into debt")
            << 7 << 6 << 5000
            << "Олень 7 пришёл седьмым. Выигрыш минус 10000. В кошельке минус 5000. Ставка 10000, накону 70000.";
        QTest::newRow("a win in debt") << 3 << 2 << -9200
                                       << "Олень 3 пришёл третьим. Выигрыш 500. В кошельке минус 8700. Ставка 500, накону 3500.";
        QTest::newRow("stake 0") << 4 << 0 << 5000
                                 << "Олень 4 пришёл четвёртым. Выигрыш 0. В кошельке 5000. Ставка 0, накону 0.";
    }
    void raceIsToldInOrderWithSignsInWords()
    {
        QFETCH(int, lane);
        QFETCH(int, stakeOption);
        QFETCH(int, wallet);
        QFETCH(QString, result);
        FreshForm form;
        ReadyToGo(lane, stakeOption, wallet);
        ScriptDraws([](int, int) { return MaxStep; });
        Ear ear;

        RunRace();

        QCOMPARE(ear.Words(), (QStringList{QStringLiteral("Побежали!"), QStringLiteral("Впереди олень 1"), result}));
        QCOMPARE(ear.said[0].urgency, Urgency::InPassing);
        QCOMPARE(ear.said[1].urgency, Urgency::Aside);
        QCOMPARE(ear.said[2].urgency, Urgency::AtOnce);
        QVERIFY(!ear.said[0].placesShown && !ear.said[1].placesShown && ear.said[2].placesShown);
        // "Марш" tells the result again whenever it is asked.
        QCOMPARE(Description(Form1->Button3), result);
    }

    // Over many races: the race words are two, the start and then the leader
    // as it passes the middle of the track, named as the track shows it at
    // that moment; nothing else is said before the result.
    void raceWordsAreFewAndTellTheLeaderOfTheMoment()
    {
        std::mt19937 generator(20000102);
        FreshForm form;
        ReadyToGo(2, 1, 5000);
        for (int race = 1; race <= 100; ++race) {
            Form1->SpeedButton1Click(Form1->SpeedButton1);
            ScriptDraws([&](int, int) { return std::uniform_int_distribution<int>(0, MaxStep)(generator); });
            Ear ear;
            RunRace();
            const QString which = QStringLiteral("race %1: %2").arg(race).arg(ear.Words().join(QLatin1String(" | ")));
            QVERIFY2(ear.said.size() == 3, qPrintable(which));
            QVERIFY2(ear.said[0].words == QStringLiteral("Побежали!"), qPrintable(which));
            QVERIFY2(ear.said[1].words == QStringLiteral("Впереди олень %1").arg(ear.said[1].leader), qPrintable(which));
            QVERIFY2(ear.said[2].words.startsWith(QStringLiteral("Олень 2 пришёл ")), qPrintable(which));
            QVERIFY2(!ear.said[1].placesShown && ear.said[2].placesShown, qPrintable(which));
        }
    }

    // "Марш" keeps the result to tell again only while the focus stays on
    // it: once the focus has gone to another control, coming back does not
    // say it all again.
    void goForgetsTheResultOnceTheFocusLeavesIt()
    {
        FreshForm form;
        QVERIFY(ShowAndActivate());
        ReadyToGo(1, 1, 5000);
        Form1->Button3->Widget()->setFocus();
        ScriptDraws([](int, int) { return MaxStep; });

        RunRace();

        QVERIFY(!Description(Form1->Button3).isEmpty());
        Form1->Button4->Widget()->setFocus();
        QCOMPARE(Description(Form1->Button3), QString());
    }

    // After a race the lanes' group tells the whole standing, the lanes in
    // the order their deer came; the chosen deer
    // stays chosen. Each place label says it is a place. The stake group
    // tells the wallet with its sign. A line-up leaves no standing told.
    void standingIsToldWithoutChangingTheChoice()
    {
        FreshForm form;
        ReadyToGo(3, 6, 5000);
        QCOMPARE(Name(Form1->Panel1), QStringLiteral("Выбери оленя"));
        // Lane 7 steps 6, lane 6 steps 5 … lane 1 steps 0: lane 7 wins.
        ScriptDraws([](int draw, int) { return draw % LaneCount; });

        RunRace();

        QCOMPARE(Name(Form1->Panel1), QStringLiteral("Выбери оленя. Пришли 7, 6, 5, 4, 3, 2, 1"));
        QVERIFY(Form1->ChoiceButton(3)->Checked());
        for (int lane = 1; lane <= LaneCount; ++lane) {
            QCOMPARE(Name(Form1->PlaceLabel(lane)), QStringLiteral("место %1").arg(LaneCount + 1 - lane));
            // The option's name is its number and where its deer came,
            // which a braille display shows; the description what it is for.
            QCOMPARE(Name(Form1->ChoiceButton(lane)), QStringLiteral("%1, пришёл %2").arg(lane).arg(
                QString::fromUtf8(PlaceWord(LaneCount + 1 - lane))));
            QCOMPARE(Description(Form1->ChoiceButton(lane)), QStringLiteral("выбрать оленя"));
        }
        QCOMPARE(Name(Form1->Panel4), QStringLiteral("Сделай ставку. В кошельке минус 5000"));

        Form1->Button2Click(Form1->Button2);
        QCOMPARE(Name(Form1->Panel1), QStringLiteral("Выбери оленя"));
        QCOMPARE(Name(Form1->PlaceLabel(1)), QStringLiteral("место 0"));
        QCOMPARE(Name(Form1->ChoiceButton(3)), QStringLiteral("3"));
    }

    // How a sum is said: the sign in words, the digits as the window shows them.
    void sumsAreSaidWithTheirSignInWords_data()
    {
        QTest::addColumn<int>("sum");
        QTest::addColumn<QString>("said");
        QTest::newRow("0") << 0 << "0";
        QTest::newRow("100") << 100 << "100";
        QTest::newRow("-100") << -100 << "минус 100";
        QTest::newRow("lowest") << INT_MIN << "минус 2147483648";
        QTest::newRow("highest") << INT_MAX << "2147483647";
    }
    void sumsAreSaidWithTheirSignInWords()
    {
        QFETCH(int, sum);
        QFETCH(QString, said);
        QCOMPARE(QString::fromStdString(SpokenSum(sum)), said);
    }
};

QTEST_MAIN(SpokenTest)
#include "tst_spoken.moc"
