#include "race.h"

#include "Money.h"
#include "main/main.h"

#include <algorithm>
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

// Every deer steps forward at each tick, lane 1 first, and is repainted at
// once: the repaints are what the player watches, so there is no other pause.
// The finish is tested after the whole tick, so every race has at least one.
void Run()
{
    Randomize();
    int leader = 0;
    do {
        for (int lane = 1; lane <= LaneCount; ++lane) {
            TStaticText* deer = Form1->DeerMarker(lane);
            deer->SetLeft(deer->Left() + Random(MaxStep + 1));
            deer->Update();
        }
        for (int lane = 1; lane <= LaneCount; ++lane)
            leader = std::max(leader, Form1->DeerMarker(lane)->Left());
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
    const char* const places[] = {"первым", "вторым", "третьим", "четвёртым", "пятым", "шестым", "седьмым"};
    String sentence;
    for (int lane = 1; lane <= LaneCount; ++lane) {
        const int place = StrToInt(Form1->PlaceLabel(lane)->Caption());
        if (Form1->ChoiceButton(lane)->Checked() && place >= 1 && place <= LaneCount)
            sentence = "Олень " + IntToStr(lane) + " пришёл " + places[place - 1] + ". ";
    }
    return sentence + "Выигрыш: " + Form1->Label10->Caption() + ". В кошельке: " + Form1->Label8->Caption() + ".";
}

} // namespace

void RunRace()
{
    TakeStake();
    Run();
    Rank();
    SettleBet();
    // "все" would stake a debt, so it is offered only while the wallet is 0 or more.
    Form1->RadioButton15->SetEnabled(StrToInt(Form1->Label8->Caption()) >= 0);
    Form1->Announce(Result());
}

void ShowPlace(int lane, int place)
{
    if (lane < 1 || lane > LaneCount)
        return;
    Form1->PlaceLabel(lane)->SetCaption(IntToStr(place));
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
}
