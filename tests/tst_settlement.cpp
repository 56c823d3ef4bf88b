// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The money: the wallet at the start, the stake and the pot, and the payout by
// the place of the chosen deer, played through the "Марш" command.

#include "TestSupport.h"

#include <array>
#include <climits>

namespace {

// Fixes every deer's step for the whole race so that the lane the player
// chose ends in the given place: the deer with the largest step wins, and no
// two deer share a step, so no two finish level.
void ScriptChosenPlace(int chosenLane, int place)
{
    std::array<int, LaneCount> steps = {};
    int next = MaxStep;
    for (int lane = 1; lane <= LaneCount; ++lane) {
        if (lane == chosenLane)
            continue;
        if (next == MaxStep + 1 - place)
            --next;
        steps[std::size_t(lane - 1)] = next--;
    }
    steps[std::size_t(chosenLane - 1)] = MaxStep + 1 - place;
    // A race that will not end is ended by giant steps, which spoil the places.
    ScriptDraws([steps](int draw, int) { return steps[std::size_t(draw % LaneCount)]; });
}

TRadioButton* StakeOption(const QString& text)
{
    for (TRadioButton* option : StakeOptions()) {
        if (QString::fromStdString(option->Caption()) == text)
            return option;
    }
    return nullptr;
}

// The player's side of one race: line the deer up, choose a deer and a stake,
// press "Марш". The wallet is whatever it was before. Fails the test if "Марш"
// refuses.
bool PlayRace(int chosenLane, const QString& stake, int place)
{
    Form1->SpeedButton1Click(Form1->SpeedButton1);
    Form1->ChoiceButton(chosenLane)->SetChecked(true);
    TRadioButton* option = StakeOption(stake);
    if (!option)
        return false;
    option->SetChecked(true);
    ScriptChosenPlace(chosenLane, place);
    const QList<SeenMessage> seen = AnswerMessages([] { Form1->Button3Click(Form1->Button3); });
    return seen.isEmpty() && Form1->PlaceLabel(chosenLane)->Caption() == IntToStr(place);
}

} // namespace

class SettlementTest : public QObject {
    Q_OBJECT
private slots:
    void activationStartsTheWalletAt5000()
    {
        FreshForm form;
        Wallet = 123;
        Stake = 77;

        Form1->FormActivate(Form1);

        QCOMPARE(Wallet, 5000);
        QCOMPARE(Stake, 0);
        QCOMPARE(Text(Form1->Label8), QStringLiteral("5000"));
    }

    void raceSettlesThePotTheWalletAndTheWinnings_data()
    {
        QTest::addColumn<int>("wallet");
        QTest::addColumn<QString>("stake");
        QTest::addColumn<int>("lane");
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("pot");
        QTest::addColumn<int>("newWallet");
        QTest::addColumn<QString>("walletText");
        QTest::addColumn<QString>("winnings");
        QTest::addColumn<bool>("allOffered");

        QTest::newRow("stake 0, first") << 5000 << "0" << 2 << 1 << "0" << 5000 << "5000" << "0" << true;
        QTest::newRow("stake 0, fifth") << 5000 << "0" << 6 << 5 << "0" << 5000 << "5000" << "0" << true;
        QTest::newRow("stake 0, last") << 5000 << "0" << 1 << 7 << "0" << 5000 << "5000" << "0" << true;
        QTest::newRow("100, first") << 5000 << "100" << 4 << 1 << "700" << 5400 << "5400" << "400" << true;
        QTest::newRow("100, second") << 5000 << "100" << 3 << 2 << "700" << 5200 << "5200" << "200" << true;
        QTest::newRow("100, third") << 5000 << "100" << 7 << 3 << "700" << 5100 << "5100" << "100" << true;
        QTest::newRow("100, fourth") << 5000 << "100" << 1 << 4 << "700" << 4900 << "4900" << "-100" << true;
        QTest::newRow("100, fifth") << 5000 << "100" << 5 << 5 << "700" << 4900 << "4900" << "-100" << true;
        QTest::newRow("500, second") << 5000 << "500" << 6 << 2 << "3500" << 6000 << "6000" << "1000" << true;
        QTest::newRow("1000, third") << 5000 << "1000" << 2 << 3 << "7000" << 6000 << "6000" << "1000" << true;
        QTest::newRow("2000, sixth") << 5000 << "2000" << 7 << 6 << "14000" << 3000 << "3000" << "-2000" << true;
        QTest::newRow("5000, first") << 5000 << "5000" << 1 << 1 << "35000" << 25000 << "25000" << "20000" << true;
        QTest::newRow("10000, fifth: into debt")
            << 5000 << "10000" << 1 << 5 << "70000" << -5000 << "-5000" << "-10000" << false;
        QTest::newRow("all, first") << 5000 << "все" << 2 << 1 << "35000" << 25000 << "25000" << "20000" << true;
        QTest::newRow("all, last: wallet 0 is no debt")
            << 5000 << "все" << 7 << 7 << "35000" << 0 << "0" << "-5000" << true;
        QTest::newRow("all of nothing") << 0 << "все" << 3 << 6 << "0" << 0 << "0" << "0" << true;
        QTest::newRow("debt, 100 third: back to 0") << -100 << "100" << 5 << 3 << "700" << 0 << "0" << "100" << true;
        QTest::newRow("debt, 1000 first: still in debt")
            << -5000 << "1000" << 4 << 1 << "7000" << -1000 << "-1000" << "4000" << false;

        // Sums past the 32-bit range stop at its ends.
        QTest::newRow("all at the top, first")
            << 2147483000 << "все" << 1 << 1 << "2147483647" << INT_MAX << "2147483647" << "647" << true;
        QTest::newRow("all at the top, second")
            << 2147483000 << "все" << 6 << 2 << "2147483647" << INT_MAX << "2147483647" << "647" << true;
        QTest::newRow("all at the top, third")
            << 2147483000 << "все" << 2 << 3 << "2147483647" << INT_MAX << "2147483647" << "647" << true;
        QTest::newRow("all at the top, fourth") << 2147483000 << "все" << 3 << 4 << "2147483647" << 0 << "0"
                                                << "-2147483000" << true;
        QTest::newRow("win on a full wallet is no loss")
            << INT_MAX << "100" << 3 << 1 << "700" << INT_MAX << "2147483647" << "0" << true;
        QTest::newRow("all on a full wallet, third")
            << INT_MAX << "все" << 5 << 3 << "2147483647" << INT_MAX << "2147483647" << "0" << true;
        QTest::newRow("loss near the bottom") << -2147480000 << "10000" << 4 << 6 << "70000" << INT_MIN
                                              << "-2147483648" << "-3648" << false;
        QTest::newRow("loss at the bottom")
            << INT_MIN << "10000" << 2 << 4 << "70000" << INT_MIN << "-2147483648" << "0" << false;
        QTest::newRow("win at the bottom") << INT_MIN << "10000" << 7 << 1 << "70000" << -2147443648
                                           << "-2147443648" << "40000" << false;
    }
    void raceSettlesThePotTheWalletAndTheWinnings()
    {
        QFETCH(int, wallet);
        QFETCH(QString, stake);
        QFETCH(int, lane);
        QFETCH(int, place);
        QFETCH(QString, pot);
        QFETCH(int, newWallet);
        QFETCH(QString, walletText);
        QFETCH(QString, winnings);
        QFETCH(bool, allOffered);
        FreshForm form;
        StartWallet(wallet);

        QVERIFY(PlayRace(lane, stake, place));

        QCOMPARE(Text(Form1->Label9), pot);
        QCOMPARE(Wallet, newWallet);
        QCOMPARE(Text(Form1->Label8), walletText);
        QCOMPARE(StrToInt(Form1->Label8->Caption()), Wallet);
        QCOMPARE(Text(Form1->Label10), winnings);
        QCOMPARE(Form1->RadioButton15->Enabled(), allOffered);
    }

    // "все" is withdrawn while the wallet is in debt and offered again once a
    // race on a fixed stake leaves it at 0 or more.
    void allStakeReturnsOnlyWhenTheDebtIsPaid()
    {
        FreshForm form;
        StartWallet(5000);

        QVERIFY(PlayRace(1, "10000", 4));
        QCOMPARE(Wallet, -5000);
        QVERIFY(!Form1->RadioButton15->Enabled());

        QVERIFY(PlayRace(2, "500", 2));
        QCOMPARE(Wallet, -4000);
        QVERIFY(!Form1->RadioButton15->Enabled());

        QVERIFY(PlayRace(3, "1000", 1));
        QCOMPARE(Wallet, 0);
        QCOMPARE(Text(Form1->Label8), QStringLiteral("0"));
        QVERIFY(Form1->RadioButton15->Enabled());
    }
};

QTEST_MAIN(SettlementTest)
#include "tst_settlement.moc"
