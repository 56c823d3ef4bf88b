// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#include "race.h"

#include "Money.h"
#include "main/main.h"

#include <iterator>

int Wallet = StartingWallet;
int PreviousWallet = 0;
int Stake = 0;

namespace {

void TakeStake()
{
    const TRadioButton* fixedOptions[] = {Form1->RadioButton8,  Form1->RadioButton9,  Form1->RadioButton10,
                                          Form1->RadioButton11, Form1->RadioButton12, Form1->RadioButton13,
                                          Form1->RadioButton14};
    static_assert(std::size(fixedOptions) == std::size(FixedStakes));
    for (std::size_t i = 0; i < std::size(FixedStakes); ++i) {
        if (fixedOptions[i]->Checked())
            Stake = FixedStakes[i];
    }
    // "все" stakes the wallet as the player sees it.
    if (Form1->RadioButton15->Checked())
        Stake = StrToInt(Form1->Label8->Caption());
    Form1->Label9->SetCaption(IntToStr(Money::Multiply(LaneCount, Stake)));
}

// Where a screen reader's user hears which deer leads: as the leader passes a
// third and two thirds of the track. Twice is enough to follow the race, and
// leaves the end free for the result.
constexpr int Checkpoints[] = {StartLeft + (FinishLeft - StartLeft) / 3, StartLeft + 2 * (FinishLeft - StartLeft) / 3};

// Every deer steps forward at each tick, lane 1 first, and is repainted at
// once: the repaints are what the player watches, so there is no other pause.
// The finish is tested after the whole tick, so every race has at least one.
// A screen reader's user hears the start and, on the way, the leader: of deer
// standing level, the lower lane, as in the ranking.
void Run()
{
    Randomize();
    Form1->Announce("Побежали!");
    std::size_t passed = 0;
    int leader = 0;
    do {
        for (int lane = 1; lane <= LaneCount; ++lane) {
            TStaticText* deer = Form1->DeerMarker(lane);
            deer->SetLeft(deer->Left() + Random(MaxStep + 1));
            deer->Update();
        }
        int leading = 1;
        for (int lane = 2; lane <= LaneCount; ++lane) {
            if (Form1->DeerMarker(lane)->Left() > Form1->DeerMarker(leading)->Left())
                leading = lane;
        }
        leader = Form1->DeerMarker(leading)->Left();
        if (passed < std::size(Checkpoints) && leader >= Checkpoints[passed] && leader < FinishLeft) {
            Form1->Announce("Впереди олень " + IntToStr(leading));
            while (passed < std::size(Checkpoints) && leader >= Checkpoints[passed])
                ++passed;
        }
    } while (leader < FinishLeft);
}

// Places go to the furthest deer first. Only a strictly greater position takes
// the lead in a scan, so of deer standing level the lower lane is placed first.
void Rank()
{
    int positions[LaneCount + 1] = {};
    for (int lane = 1; lane <= LaneCount; ++lane)
        positions[lane] = Form1->DeerMarker(lane)->Left();
    for (int place = 1; place <= LaneCount; ++place) {
        int best = 0;
        int candidate = 0;
        for (int lane = 1; lane <= LaneCount; ++lane) {
            if (positions[lane] > best) {
                best = positions[lane];
                candidate = lane;
            }
        }
        ShowPlace(candidate, place);
        // Every real position is at least the start, so 0 keeps a placed deer
        // out of the later scans.
        positions[candidate] = 0;
    }
}

// What the race ended with for the player, in the words and numbers the
// window shows: the chosen deer's place, the winnings and the wallet.
String Result()
{
    String sentence;
    for (int lane = 1; lane <= LaneCount; ++lane) {
        const int place = StrToInt(Form1->PlaceLabel(lane)->Caption());
        if (Form1->ChoiceButton(lane)->Checked() && place >= 1 && place <= LaneCount)
            sentence = "Олень " + IntToStr(lane) + " пришёл " + PlaceWord(place) + ". ";
    }
    return sentence + "Выигрыш: " + Form1->Label10->Caption() + ". В кошельке: " + Form1->Label8->Caption() + ".";
}

} // namespace

const char* PlaceWord(int place)
{
    const char* const words[] = {"первым", "вторым", "третьим", "четвёртым", "пятым", "шестым", "седьмым"};
    static_assert(std::size(words) == LaneCount);
    return words[place - 1];
}

void RunRace()
{
    TakeStake();
    // What "Марш" tells a screen reader of the last race holds no longer.
    Form1->Button3->SetAccessibleDescription("");
    Run();
    Rank();
    SettleBet();
    // "все" would stake a debt, so it is offered only while the wallet is 0 or more.
    Form1->RadioButton15->SetEnabled(StrToInt(Form1->Label8->Caption()) >= 0);
    // Said once by itself, and told again by "Марш" whenever it is asked.
    const String result = Result();
    Form1->Button3->SetAccessibleDescription(result);
    Form1->Announce(result);
}

void ShowPlace(int lane, int place)
{
    if (lane < 1 || lane > LaneCount)
        return;
    Form1->PlaceLabel(lane)->SetCaption(IntToStr(place));
    Form1->DescribeLane(lane);
}

void SettleBet()
{
    PreviousWallet = Wallet;
    bool paid = false;
    for (int lane = 1; lane <= LaneCount; ++lane) {
        if (!Form1->ChoiceButton(lane)->Checked())
            continue;
        const int place = StrToInt(Form1->PlaceLabel(lane)->Caption());
        const int times = Payout(place);
        if (times > 0) {
            Wallet = Money::Add(Wallet, Money::Multiply(times, Stake));
            paid = true;
        }
    }
    // A wallet that did not change lost the stake. At the top of the range a
    // win may leave the wallet where it was, and that is still a win.
    if (Wallet == PreviousWallet && !paid)
        Wallet = Money::Subtract(Wallet, Stake);
    Form1->Label10->SetCaption(IntToStr(Money::Subtract(Wallet, PreviousWallet)));
    Form1->Label8->SetCaption(IntToStr(Wallet));
    Form1->DescribeStakes();
}
