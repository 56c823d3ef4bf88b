// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The screen reader's sentences of the race and the money, and the words the
// controls keep for it.

#include "spoken.h"

#include "main/main.h"
#include "race.h"

#include <iterator>

namespace {

int Place(int lane)
{
    return StrToInt(Form1->PlaceLabel(lane)->Caption());
}

bool Placed(int place)
{
    return place >= 1 && place <= LaneCount;
}

} // namespace

const char* PlaceWord(int place)
{
    const char* const words[] = {"первым", "вторым", "третьим", "четвёртым", "пятым", "шестым", "седьмым"};
    static_assert(std::size(words) == LaneCount);
    return words[place - 1];
}

String SpokenSum(int sum)
{
    // A screen reader's voice may drop the sign "-", and a debt would sound
    // like money in hand.
    return sum < 0 ? "минус " + IntToStr(sum).substr(1) : IntToStr(sum);
}

String Result()
{
    String sentence;
    for (int lane = 1; lane <= LaneCount; ++lane) {
        if (Form1->ChoiceButton(lane)->Checked() && Placed(Place(lane)))
            sentence = "Олень " + IntToStr(lane) + " пришёл " + PlaceWord(Place(lane)) + ". ";
    }
    return sentence + "Выигрыш " + SpokenSum(StrToInt(Form1->Label10->Caption())) + ". В кошельке "
        + SpokenSum(StrToInt(Form1->Label8->Caption())) + ". Ставка " + SpokenSum(Stake) + ", накону "
        + SpokenSum(StrToInt(Form1->Label9->Caption())) + ".";
}

// Short, as the player hears it at every move of the focus. The option's
// name is the lane's number and, after a race, where its deer came, which a
// braille display shows beside the option; its description says what it is
// for. The place label says it is a place, where a screen reader reads it
// beside the deer.
void DescribeLane(int lane)
{
    String name = IntToStr(lane);
    if (Placed(Place(lane)))
        name += ", пришёл " + String(PlaceWord(Place(lane)));
    Form1->ChoiceButton(lane)->SetAccessibleName(name);
    Form1->ChoiceButton(lane)->SetAccessibleDescription("выбрать оленя");
    Form1->PlaceLabel(lane)->SetAccessibleName("место " + Form1->PlaceLabel(lane)->Caption());
}

// The lanes in the order their deer came; lined up, only what the options
// are for. Short: a braille display shows it beside each lane's option, and
// the stake and the pot are in the result.
void DescribeStanding()
{
    String name = "Выбери оленя";
    String order;
    for (int place = 1; place <= LaneCount; ++place) {
        for (int lane = 1; lane <= LaneCount; ++lane) {
            if (Place(lane) == place)
                order += (order.empty() ? "" : ", ") + IntToStr(lane);
        }
    }
    if (!order.empty())
        name += ". Пришли " + order;
    Form1->Panel1->SetAccessibleName(name);
}

void DescribeStakes()
{
    Form1->Panel4->SetAccessibleName("Сделай ставку. В кошельке " + SpokenSum(StrToInt(Form1->Label8->Caption())));
}

// The greeting belongs to the start screen: a screen reader reads the
// window's description whenever the window takes the focus back, as when a
// message closes, and over the race screen it would be the greeting again.
void DescribeScreen()
{
    Form1->SetAccessibleDescription(Form1->GroupBox1->Visible() ? "" : "С Новым 2000 годом!");
}

void SayLinedUp()
{
    Form1->Announce("Беговая дорожка, олени на старте");
}

void SayTrackClosed()
{
    Form1->Announce("Дорожка закрыта, начальный экран");
}

void SayStart()
{
    Form1->Announce("Побежали!", TControl::Urgency::InPassing);
}

void SayLeader(int lane)
{
    Form1->Announce("Впереди олень " + IntToStr(lane), TControl::Urgency::Aside);
}

// Said at once by itself, and told again by "Марш" when it is asked.
void SayResult()
{
    DescribeStanding();
    const String result = Result();
    Form1->Button3->SetAccessibleDescription(result);
    Form1->Announce(result, TControl::Urgency::AtOnce);
}

void ForgetResult()
{
    Form1->Button3->SetAccessibleDescription("");
}
