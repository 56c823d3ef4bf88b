// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#include "race.h"

#include "Money.h"
#include "main/main.h"
#include "spoken.h"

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

// Where a screen reader's user hears which deer leads: once, as the leader
// passes the middle of the track, and only as an aside. The race words are
// few and short, and none of them may hold up the result, which comes the
// moment the deer stop.
constexpr int Halfway = StartLeft + (FinishLeft - StartLeft) / 2;

// Every deer steps forward at each tick, lane 1 first, and is repainted at
// once: the repaints are what the player watches, so there is no other pause.
// The finish is tested after the whole tick, so every race has at least one.
// A screen reader's user hears the start and, on the way, the leader: of deer
// standing level, the lower lane, as in the ranking.
void Run()
{
    Randomize();
    SayStart();
    bool told = false;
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
        if (!told && leader >= Halfway && leader < FinishLeft) {
            SayLeader(leading);
            told = true;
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

} // namespace

void RunRace()
{
    TakeStake();
    ForgetResult();
    Run();
    Rank();
    SettleBet();
    // "все" would stake a debt, so it is offered only while the wallet is 0 or more.
    Form1->RadioButton15->SetEnabled(StrToInt(Form1->Label8->Caption()) >= 0);
    SayResult();
}

void ShowPlace(int lane, int place)
{
    if (lane < 1 || lane > LaneCount)
        return;
    Form1->PlaceLabel(lane)->SetCaption(IntToStr(place));
    DescribeLane(lane);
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
    DescribeStakes();
}
