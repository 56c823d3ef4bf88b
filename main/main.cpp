// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#include "main.h"

#include "race/race.h"
#include "race/spoken.h"

#include <variant>

// MAINICON, the window icon.
#include "resources/MAINICON.xpm"

// Builds the game's window from a table and answers its clicks. Layout() lists the controls as
// rows, parents before their children; the TForm1 constructor walks the rows, creates each
// control, stores it in the member the row names and applies the row's Look. After that the lane
// tables give a lane's deer, radio button or place label by number. The click handlers show and
// hide the track by switching GroupBox1, Bevel1 and Panel6 together, and a race runs from
// Button3Click only after a line-up and with a deer chosen.
TForm1* Form1 = nullptr;

// The name here also becomes the window's caption, in the TForm1 constructor, while the whole
// record goes to the application's start-up.
const TAppIdentity GameIdentity = {"Вельтарин 2000", "org.example.Veltarin", MAINICON};

// The adjacent literals join into one string with no line breaks; the spaces that open the second
// and third pieces are what separates the sentences.
const char* const AboutText =
    "Вельтарин 2000 Игру сделала команда «Вельтарин», пишите: veltarin@example.org"
    "   Переделаю эту игрушку специально под ваши нужды."
    "   Включу именное поздравление и т.п.";

namespace {

// The lanes' controls, lane 1 first.
using Marker = TStaticText* TForm1::*;
using Choice = TRadioButton* TForm1::*;
using Place = TLabel* TForm1::*;
using Box = TShape* TForm1::*;
// These tables hold pointers to members, not controls, so they are valid before any window exists
// and serve whichever TForm1 they are applied to. Each has seven entries and is indexed up to
// LaneCount - 1 without a check, so a larger LaneCount needs longer tables. StaticText1 is the
// banner, hence lane 1's deer is StaticText2.
constexpr Marker DeerMarkers[] = {&TForm1::StaticText2, &TForm1::StaticText3, &TForm1::StaticText4,
                                  &TForm1::StaticText5, &TForm1::StaticText6, &TForm1::StaticText7,
                                  &TForm1::StaticText8};
constexpr Choice ChoiceButtons[] = {&TForm1::RadioButton1, &TForm1::RadioButton2, &TForm1::RadioButton3,
                                    &TForm1::RadioButton4, &TForm1::RadioButton5, &TForm1::RadioButton6,
                                    &TForm1::RadioButton7};
constexpr Place PlaceLabels[] = {&TForm1::Label1, &TForm1::Label2, &TForm1::Label3, &TForm1::Label4,
                                 &TForm1::Label5, &TForm1::Label6, &TForm1::Label7};
constexpr Box StartBoxes[] = {&TForm1::Shape2, &TForm1::Shape3, &TForm1::Shape4, &TForm1::Shape5,
                              &TForm1::Shape6, &TForm1::Shape7, &TForm1::Shape8};
constexpr Box Strips[] = {&TForm1::Shape9, &TForm1::Shape10, &TForm1::Shape11, &TForm1::Shape12,
                          &TForm1::Shape13, &TForm1::Shape14, &TForm1::Shape15};
// The numbering skips Shape16, which is the finish line and belongs to no lane.
constexpr Box FinishBoxes[] = {&TForm1::Shape17, &TForm1::Shape18, &TForm1::Shape19, &TForm1::Shape20,
                               &TForm1::Shape21, &TForm1::Shape22, &TForm1::Shape23};

// Set on the form itself; a row whose Look names no font leaves its control with what it inherits.
const TFont WindowFont{"MS Sans Serif", 11, false, clWindowText, DEFAULT_CHARSET};
const TFont BannerFont{"Times New Roman", 48, true, clYellow, RUSSIAN_CHARSET};
const TFont PlaceFont{"Times New Roman", 16, true, clNavy, RUSSIAN_CHARSET};
const TFont WalletFont{"Times New Roman", 13, false, clWindowText, RUSSIAN_CHARSET};
const TFont HeadingFont{"Times New Roman", 13, true, clWindowText, RUSSIAN_CHARSET};
const TFont BoldFont{"MS Sans Serif", 11, true, clWindowText, DEFAULT_CHARSET};

using Handler = void (TForm1::*)(TObject*);

// A marker, not a colour to paint with: the constructor compares against it and then leaves
// SetColor uncalled.
constexpr TColor ParentColor = 0xFFFFFFFF;

// How a control looks beyond its place and text. Anything left out is the
// control's default: its parent's colour and font, a white solid brush, no
// border, shown.
struct Look {
    // Null means SetFont is not called. Looks are filled by designated initializers, which must
    // follow the order of these fields, so moving a field can stop the constants below from
    // compiling.
    const TFont* font = nullptr;
    TColor color = ParentColor;
    // The brush and its style are read for shapes alone; on another kind of control they have no
    // effect.
    TColor brush = clWhite;
    TBrushStyle brushStyle = bsSolid;
    // Read for static texts alone, where it chooses between a sunken border and none.
    bool sunken = false;
    // Applied as the last step of creation, after the bounds are set.
    bool hidden = false;
    bool checked = false;
    // Handed to LoadGlyph for a speed button, so a Look used by such a row has to name a picture.
    const char* picture = nullptr;
    // A pointer to a TForm1 method; the constructor binds it to the window being built. Null
    // leaves OnClick unset.
    Handler onClick = nullptr;
    Handler onExit = nullptr; // a push button's, as the focus leaves it
};

// Rows keep the addresses of these constants, so they have to live as long as the layout table
// does. Several rows may share one Look, and a change here then reaches them all.
const Look Plain{};
const Look LowerPicture{.picture = "lower.bmp", .onClick = &TForm1::SpeedButton1Click};
const Look UpperPicture{.picture = "upper.bmp", .onClick = &TForm1::SpeedButton2Click};
const Look Hatch{.brush = clLime, .brushStyle = bsBDiagonal};
const Look Hidden{.hidden = true};
const Look Banner{.font = &BannerFont, .color = clBlue, .sunken = true};
const Look ExitButton{.onClick = &TForm1::Button1Click};
const Look PlaceNumber{.font = &PlaceFont};
const Look StartBox{.brush = clLime};
const Look FinishLine{.brush = clRed};
const Look FinishBox{.brush = clBlue};
const Look Deer{.color = clWhite};
const Look LineUp{.onClick = &TForm1::Button2Click};
const Look Go{.onClick = &TForm1::Button3Click, .onExit = &TForm1::Button3Exit};
const Look CloseRace{.onClick = &TForm1::Button4Click};
const Look WalletText{.font = &WalletFont};
const Look Heading{.font = &HeadingFont};
// Used by one row, RadioButton8, so the first fixed stake is the one selected when the window
// opens.
const Look CheckedOption{.checked = true};
const Look BoldHeading{.font = &BoldFont};

using Member = std::variant<TSpeedButton* TForm1::*, TShape* TForm1::*, TBevel* TForm1::*, TStaticText* TForm1::*,
                            TGroupBox* TForm1::*, TLabel* TForm1::*, TPanel* TForm1::*, TRadioButton* TForm1::*,
                            TButton* TForm1::*>;
using Container = std::variant<std::monostate, TGroupBox* TForm1::*, TPanel* TForm1::*>;

// Labels, shapes, the bevel and the speed buttons carry this; the constructor then leaves their
// tab order alone.
constexpr int NoTab = -1;

// One control of the window: which it is, where it lives, its place and size,
// its text, its place in the tab order and its look. Rows of one parent are in
// the order of creation, bottom to top.
struct Row {
    // The alternative held here decides two things at once: the class of control to create and the
    // member that will point to it.
    Member control;
    String name;
    // Empty (monostate) for a control that sits directly on the window. Otherwise it names a
    // member that must already be filled when this row is reached, so the parent's row has to come
    // earlier.
    Container parent;
    int left, top, width, height;
    String text;
    // Counted within one parent: the numbers start again from 0 in each panel.
    int tabOrder;
    // Never null, as the constructor dereferences it unchecked; a control with nothing special
    // points to Plain.
    const Look* look;
};

// Returns the table of all controls. It is built on the first call and the same rows are returned
// from then on, so a second window made in one run reuses them.
const std::vector<Row>& Layout()
{
    // Building inside a function delays the work until a window is made, and a local static is
    // initialized just once.
    static const std::vector<Row> rows = [] {
        constexpr std::monostate Window;
        std::vector<Row> r = {
            {&TForm1::SpeedButton1, "SpeedButton1", Window, 0, 208, 672, 153, "", NoTab, &LowerPicture},
            {&TForm1::SpeedButton2, "SpeedButton2", Window, 0, 0, 672, 97, "", NoTab, &UpperPicture},
            {&TForm1::Shape1, "Shape1", Window, 0, 104, 672, 97, "", NoTab, &Hatch},
            {&TForm1::Bevel1, "Bevel1", Window, 0, 360, 545, 49, "", NoTab, &Hidden},
            {&TForm1::StaticText1, "StaticText1", Window, 96, 120, 507, 59, " С Новым 2000 годом ! ", 0, &Banner},
            {&TForm1::GroupBox1, "GroupBox1", Window, 0, -8, 673, 369, "", 1, &Hidden},
            {&TForm1::Button1, "Button1", Window, 552, 374, 107, 25, "Выход", 2, &ExitButton},
            {&TForm1::Panel6, "Panel6", Window, 8, 368, 529, 33, "", 3, &Hidden},
        };
        // Adds one row per lane. Names count up from firstNumber and tops go down by LanePitch:
        // for StartBoxes, with firstNumber 2 and top 8, k = 2 gives lane 3 the control Shape4 at 8
        // + 2 * LanePitch. The text and the tab order are functions of k, since some kinds vary
        // them by lane and others do not.
        const auto lanes = [&](auto members, const char* kind, int firstNumber, Container parent, int left,
                               int top, int width, int height, auto text, auto tabOrder, const Look* look) {
            for (int k = 0; k < LaneCount; ++k) {
                r.push_back({members[k], kind + std::to_string(firstNumber + k), parent, left, top + LanePitch * k,
                             width, height, text(k), tabOrder(k), look});
            }
        };
        const auto none = [](int) { return String(); };
        const auto noTab = [](int) { return NoTab; };
        const auto zero = [](int) { return String("0"); };

        // At left 656 the place numbers stand outside Panel1, whose right edge is at 8 + 633 =
        // 641, so their parent is GroupBox1.
        lanes(PlaceLabels, "Label", 1, &TForm1::GroupBox1, 656, 28, 8, 19, zero, noTab, &PlaceNumber);
        // The panels must be in the table before the rows below that name them as parents.
        r.insert(r.end(), {
            {&TForm1::Panel1, "Panel1", &TForm1::GroupBox1, 8, 16, 633, 233, "", 0, &Plain},
            {&TForm1::Panel2, "Panel2", &TForm1::GroupBox1, 544, 256, 121, 105, "", 1, &Plain},
            {&TForm1::Panel3, "Panel3", &TForm1::GroupBox1, 8, 256, 145, 105, "", 2, &Plain},
            {&TForm1::Panel4, "Panel4", &TForm1::GroupBox1, 168, 256, 137, 105, "", 3, &Plain},
            {&TForm1::Panel5, "Panel5", &TForm1::GroupBox1, 312, 256, 225, 105, "", 4, &Plain},
        });

        // From here to the deer the order is also the stacking within Panel1: a control added
        // later lies above those before it. Start boxes cover columns 32 to 56 and the strips
        // begin at 56, so the two share one column.
        lanes(StartBoxes, "Shape", 2, &TForm1::Panel1, 32, 8, 25, 25, none, noTab, &StartBox);
        lanes(Strips, "Shape", 9, &TForm1::Panel1, 56, 8, 529, 25, none, noTab, &Plain);
        // The finish line's last column is the finish.
        r.push_back({&TForm1::Shape16, "Shape16", &TForm1::Panel1, FinishLeft - 8, 8, 9, 217, "", NoTab, &FinishLine});
        // These start in the finish line's last column and, added after it, lie over it there.
        lanes(FinishBoxes, "Shape", 17, &TForm1::Panel1, FinishLeft, 8, 33, 25, none, noTab, &FinishBox);
        // Tab orders 0 to 6, captions 1 to 7.
        lanes(ChoiceButtons, "RadioButton", 1, &TForm1::Panel1, 6, 12, 25, 17,
              [](int k) { return std::to_string(k + 1); }, [](int k) { return k; }, &Plain);
        // Added last so that the deer stay visible over strips, finish line and boxes as they run.
        // Their tab orders follow the seven radio buttons: lane 3, k = 2, gets 9.
        lanes(DeerMarkers, "StaticText", 2, &TForm1::Panel1, StartLeft, 12, 16, 17,
              [](int) { return String("o<"); }, [](int k) { return k + 7; }, &Deer);

        // The stakes fill two columns downwards: FixedStakes[0] to [3] at left 16, [4] to [6] at
        // left 72. RadioButton15 ends the second column and has no entry in FixedStakes, so its
        // caption is written out.
        r.insert(r.end(), {
            {&TForm1::Button2, "Button2", &TForm1::Panel2, 8, 8, 107, 25, "Настарт/Внимание", 0, &LineUp},
            {&TForm1::Button3, "Button3", &TForm1::Panel2, 8, 40, 107, 25, "Марш", 1, &Go},
            {&TForm1::Button4, "Button4", &TForm1::Panel2, 8, 72, 107, 25, "Закрыть", 2, &CloseRace},

            {&TForm1::Label8, "Label8", &TForm1::Panel3, 24, 48, 35, 15, "Label8", NoTab, &WalletText},
            {&TForm1::StaticText9, "StaticText9", &TForm1::Panel3, 24, 8, 76, 19, "В кошельке:", 0, &Heading},

            {&TForm1::StaticText10, "StaticText10", &TForm1::Panel4, 16, 8, 87, 19, "Сделай ставку", 0, &Heading},
            // The fixed stakes show the sums they stake.
            {&TForm1::RadioButton8, "RadioButton8", &TForm1::Panel4, 16, 32, 33, 17, IntToStr(FixedStakes[0]), 1, &CheckedOption},
            {&TForm1::RadioButton9, "RadioButton9", &TForm1::Panel4, 16, 48, 41, 17, IntToStr(FixedStakes[1]), 2, &Plain},
            {&TForm1::RadioButton10, "RadioButton10", &TForm1::Panel4, 16, 64, 41, 17, IntToStr(FixedStakes[2]), 3, &Plain},
            {&TForm1::RadioButton11, "RadioButton11", &TForm1::Panel4, 16, 80, 49, 17, IntToStr(FixedStakes[3]), 4, &Plain},
            {&TForm1::RadioButton12, "RadioButton12", &TForm1::Panel4, 72, 32, 49, 17, IntToStr(FixedStakes[4]), 5, &Plain},
            {&TForm1::RadioButton13, "RadioButton13", &TForm1::Panel4, 72, 48, 49, 17, IntToStr(FixedStakes[5]), 6, &Plain},
            {&TForm1::RadioButton14, "RadioButton14", &TForm1::Panel4, 72, 64, 57, 17, IntToStr(FixedStakes[6]), 7, &Plain},
            {&TForm1::RadioButton15, "RadioButton15", &TForm1::Panel4, 72, 80, 41, 17, "все", 8, &Plain},

            {&TForm1::StaticText11, "StaticText11", &TForm1::Panel5, 40, 32, 141, 17, "первое место: + ставка x 4", 0, &Plain},
            {&TForm1::StaticText12, "StaticText12", &TForm1::Panel5, 40, 48, 140, 17, "второе место: + ставка x 2", 1, &Plain},
            {&TForm1::StaticText13, "StaticText13", &TForm1::Panel5, 40, 64, 139, 17, "третье место: + ставка x 1", 2, &Plain},
            {&TForm1::StaticText14, "StaticText14", &TForm1::Panel5, 24, 8, 168, 17, "расчет выигранной суммы:", 3, &BoldHeading},
            {&TForm1::StaticText15, "StaticText15", &TForm1::Panel5, 40, 80, 139, 17, "другие места: -  ставка x 1", 4, &Plain},

            {&TForm1::Label9, "Label9", &TForm1::Panel6, 64, 8, 3, 13, "", NoTab, &Plain},
            {&TForm1::Label10, "Label10", &TForm1::Panel6, 360, 8, 21, 13, "       ", NoTab, &Plain},
            {&TForm1::StaticText16, "StaticText16", &TForm1::Panel6, 8, 8, 50, 17, "накону:", 0, &BoldHeading},
            {&TForm1::StaticText17, "StaticText17", &TForm1::Panel6, 288, 8, 63, 17, "выигрыш:", 1, &BoldHeading},
        });
        return r;
    }();
    return rows;
}

} // namespace

// Sets up the form, then makes the controls in table order, then adds the words for a screen
// reader. That last part goes through the members the loop fills, so it cannot move ahead of it.
TForm1::TForm1()
{
    // As the old library's CreateForm did, Form1 names the window while it is
    // made: the screen reader's words are set up through it, as the race sets
    // them later.
    Form1 = this;
    SetName("Form1");
    SetCaption(GameIdentity.Name);
    // This is the outer size. The controls are laid out for a client area of 672 x 409, so the
    // frame takes 680 - 672 = 8 across and 433 - 409 = 24 down.
    SetBounds(86, 122, 680, 433);
    SetPosition(poScreenCenter);
    SetColor(clSilver);
    SetFont(WindowFont);
    OnActivate = [this](TObject* sender) { FormActivate(sender); };

    // One pass is enough because parents precede children in the table.
    for (const Row& row : Layout()) {
        // Finds the parent: the form itself for an empty container, else the control that an
        // earlier row has stored in that member.
        TWinControl* parent = std::visit(
            [this](auto member) -> TWinControl* {
                if constexpr (std::is_same_v<decltype(member), std::monostate>)
                    return this;
                else
                    return this->*member;
            },
            row.parent);
        // The lambda is compiled once for each control class in Member. Calls that exist on one
        // class only stand behind "if constexpr", so they are left out for the others.
        std::visit(
            [&](auto member) {
                using Control = std::remove_pointer_t<std::remove_reference_t<decltype(this->*member)>>;
                auto* control = new Control(parent);
                this->*member = control;
                control->SetName(row.name);
                const Look& look = *row.look;
                if (look.font)
                    control->SetFont(*look.font);
                if (look.color != ParentColor)
                    control->SetColor(look.color);
                if (row.tabOrder != NoTab)
                    control->SetTabOrder(row.tabOrder);
                // The handler is copied into the closure together with this, so the click reaches
                // the method on this very window.
                if (look.onClick)
                    control->OnClick = [this, handler = look.onClick](TObject* sender) { (this->*handler)(sender); };
                if constexpr (std::is_same_v<Control, TShape>)
                    control->SetBrush(look.brush, look.brushStyle);
                if constexpr (std::is_same_v<Control, TStaticText>)
                    control->SetBorderStyle(look.sunken ? sbsSunken : sbsNone);
                if constexpr (std::is_same_v<Control, TBevel>)
                    control->SetStyle(bsRaised);
                if constexpr (std::is_same_v<Control, TPanel>)
                    control->SetBevelOuter(bvLowered);
                if constexpr (std::is_same_v<Control, TRadioButton>)
                    control->SetChecked(look.checked);
                if constexpr (std::is_same_v<Control, TButton>) {
                    if (look.onExit)
                        control->OnExit = [this, handler = look.onExit](TObject* sender) { (this->*handler)(sender); };
                }
                if constexpr (std::is_same_v<Control, TSpeedButton>) {
                    control->SetCursor(crHandPoint);
                    control->LoadGlyph(look.picture);
                }
                // Design sizes hold until a text changes; a text control then
                // sizes itself to its new text. So the place comes after the text.
                if (!row.text.empty())
                    control->SetCaption(row.text);
                // Must stay after SetCaption; before it, a text control would replace the design
                // size with one of its own.
                control->SetBounds(row.left, row.top, row.width, row.height);
                if (look.hidden)
                    control->SetVisible(false);
            },
            row.control);
    }

    // What a screen reader says beyond the texts: the pictures' commands, and
    // what each number beside the track and under it stands for.
    SpeedButton1->SetAccessibleName("Бега");
    SpeedButton1->SetAccessibleDescription("Открыть беговую дорожку и поставить оленей на старт");
    SpeedButton2->SetAccessibleName("Об игре");
    SpeedButton2->SetAccessibleDescription("Показать сообщение об авторах");
    // The deer's text is only a drawing and a place is a bare number, so the lane is spoken
    // through the descriptions.
    for (int lane = 1; lane <= LaneCount; ++lane) {
        DeerMarker(lane)->SetAccessibleName("олень");
        DeerMarker(lane)->SetAccessibleDescription("олень на дорожке " + IntToStr(lane));
        DescribeLane(lane);
        PlaceLabel(lane)->SetAccessibleDescription("место на дорожке " + IntToStr(lane));
    }
    DescribeStanding();
    // The window tells its greeting as it opens.
    DescribeScreen();
    // Read aloud, the slash would be a word of its own.
    Button2->SetAccessibleName("На старт, внимание");
    Panel4->SetAccessibleName("Сделай ставку");
    Label8->SetAccessibleDescription("в кошельке");
    Label9->SetAccessibleDescription("накону");
    Label10->SetAccessibleDescription("выигрыш");
    // The headings and the payout rules as read aloud: a voice reads a colon,
    // a sign or the "x" as words of their own.
    StaticText9->SetAccessibleName("В кошельке");
    StaticText14->SetAccessibleName("расчет выигранной суммы");
    StaticText11->SetAccessibleName("первое место, плюс 4 ставки");
    StaticText12->SetAccessibleName("второе место, плюс 2 ставки");
    StaticText13->SetAccessibleName("третье место, плюс 1 ставка");
    StaticText15->SetAccessibleName("другие места, минус 1 ставка");
    StaticText16->SetAccessibleName("накону");
    StaticText17->SetAccessibleName("выигрыш");
}

// Lanes count from 1 and the tables from 0. The lane is not checked: a caller must pass 1 to
// LaneCount, and the window's controls must already exist.
TStaticText* TForm1::DeerMarker(int lane) const { return this->*DeerMarkers[lane - 1]; }
TRadioButton* TForm1::ChoiceButton(int lane) const { return this->*ChoiceButtons[lane - 1]; }
TLabel* TForm1::PlaceLabel(int lane) const { return this->*PlaceLabels[lane - 1]; }

// Runs through OnActivate. Each run puts the wallet back to StartingWallet and clears the stake,
// whatever they held, and replaces Label8's design text with the sum.
void TForm1::FormActivate(TObject*)
{
    Wallet = StartingWallet;
    Stake = 0;
    Label8->SetCaption(IntToStr(Wallet));
    DescribeStakes();
}

// Opens the track and lines up the deer; Button2Click uses it too, when the track is already open.
// The wallet, the stake and the chosen deer are left as they are.
void TForm1::SpeedButton1Click(TObject*)
{
    GroupBox1->SetVisible(true);
    Bevel1->SetVisible(true);
    Panel6->SetVisible(true);
    for (int lane = 1; lane <= LaneCount; ++lane)
        DeerMarker(lane)->SetLeft(StartLeft);
    // A place of "0" stands for no result yet. The lane is described again after its caption and
    // deer have been reset, so that the spoken words match what is shown.
    for (int lane = 1; lane <= LaneCount; ++lane) {
        PlaceLabel(lane)->SetCaption("0");
        DescribeLane(lane);
    }
    DescribeStanding();
    DescribeScreen();
    SayLinedUp();
}

void TForm1::Button2Click(TObject* Sender)
{
    SpeedButton1Click(Sender);
}

// Two conditions stop a race with a message: deer not lined up, and no deer chosen. RunRace itself
// is called only past both, while a caller that goes to RunRace directly has to see to them
// itself.
void TForm1::Button3Click(TObject*)
{
    // Only lane 1 is looked at: after a line-up every deer is at the start.
    if (StaticText2->Left() > StartLeft) {
        MessageDlg("Верните оленей на старт. Настарт/Внимание", mtInformation, {mbOK}, 0);
        return;
    }
    bool chosen = false;
    for (int lane = 1; lane <= LaneCount; ++lane)
        chosen = chosen || ChoiceButton(lane)->Checked();
    if (!chosen) {
        MessageDlg("Выберите оленя", mtInformation, {mbOK}, 0);
        return;
    }
    RunRace();
}

// Hides the same three controls that SpeedButton1Click shows. The deer stay where the race left
// them, which does not matter, since opening the track lines them up again.
void TForm1::Button4Click(TObject*)
{
    GroupBox1->SetVisible(false);
    Bevel1->SetVisible(false);
    Panel6->SetVisible(false);
    DescribeScreen();
    SayTrackClosed();
}

// "Марш" tells the last result while the focus stays on it after the race,
// where "where am I" asks for it; once the focus has left it, as for a
// message, coming back does not say it all again.
void TForm1::Button3Exit(TObject*)
{
    ForgetResult();
}

void TForm1::SpeedButton2Click(TObject*)
{
    MessageDlg(AboutText, mtInformation, {mbOK}, 0);
}

void TForm1::Button1Click(TObject*)
{
    Close();
}

// The window keeps its design size: both tracking limits are its size, the
// system menu's Size is greyed, and the border offers no sizing.
void TForm1::WMGetMinMaxInfo(TWMGetMinMaxInfo& Msg)
{
    // The base class fills in the message first; the two limits are then overwritten. In the other
    // order its values could replace these.
    TForm::WMGetMinMaxInfo(Msg);
    // With the smallest and largest size equal, dragging has no room to change anything. The size
    // is read afresh for each message, so the limits follow the window's current bounds.
    Msg.MinMaxInfo->ptMinTrackSize = {Width(), Height()};
    Msg.MinMaxInfo->ptMaxTrackSize = {Width(), Height()};
}

void TForm1::WMInitMenuPopup(TWMInitMenuPopup& Msg)
{
    TForm::WMInitMenuPopup(Msg);
    // The same message comes for other popup menus, so the flag is tested before SC_SIZE is
    // touched.
    if (Msg.SystemMenu)
        EnableMenuItem(Msg.MenuPopup, SC_SIZE, MF_BYCOMMAND | MF_GRAYED);
}

void TForm1::WMNCHitTest(TWMNCHitTest& Msg)
{
    TForm::WMNCHitTest(Msg);
    // In Win32's numbering the four edges and four corners that start sizing run without a gap
    // from HTLEFT, 10, to HTBOTTOMRIGHT, 17, so one range test catches all eight. The caption,
    // HTCAPTION, is 2 and passes through, so the window can still be moved.
    if (Msg.Result >= HTLEFT && Msg.Result <= HTBOTTOMRIGHT)
        Msg.Result = HTNOWHERE;
}
