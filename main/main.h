// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/Vcl.h"

// The game's one window: the start screen with its two pictures and the
// greeting, and the race screen that covers it.
class TForm1 : public TForm {
public:
    // The start screen.
    TSpeedButton* SpeedButton1;
    TSpeedButton* SpeedButton2;
    TShape* Shape1;
    TBevel* Bevel1;
    TStaticText* StaticText1;
    TButton* Button1;

    // The race screen.
    TGroupBox* GroupBox1;
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label5;
    TLabel* Label6;
    TLabel* Label7;

    // The track.
    TPanel* Panel1;
    TShape* Shape2;
    TShape* Shape3;
    TShape* Shape4;
    TShape* Shape5;
    TShape* Shape6;
    TShape* Shape7;
    TShape* Shape8;
    TShape* Shape9;
    TShape* Shape10;
    TShape* Shape11;
    TShape* Shape12;
    TShape* Shape13;
    TShape* Shape14;
    TShape* Shape15;
    TShape* Shape16;
    TShape* Shape17;
    TShape* Shape18;
    TShape* Shape19;
    TShape* Shape20;
    TShape* Shape21;
    TShape* Shape22;
    TShape* Shape23;
    TRadioButton* RadioButton1;
    TRadioButton* RadioButton2;
    TRadioButton* RadioButton3;
    TRadioButton* RadioButton4;
    TRadioButton* RadioButton5;
    TRadioButton* RadioButton6;
    TRadioButton* RadioButton7;
    TStaticText* StaticText2;
    TStaticText* StaticText3;
    TStaticText* StaticText4;
    TStaticText* StaticText5;
    TStaticText* StaticText6;
    TStaticText* StaticText7;
    TStaticText* StaticText8;

    // Race commands.
    TPanel* Panel2;
    TButton* Button2;
    TButton* Button3;
    TButton* Button4;

    // The wallet.
    TPanel* Panel3;
    TLabel* Label8;
    TStaticText* StaticText9;

    // Stakes.
    TPanel* Panel4;
    TStaticText* StaticText10;
    TRadioButton* RadioButton8;
    TRadioButton* RadioButton9;
    TRadioButton* RadioButton10;
    TRadioButton* RadioButton11;
    TRadioButton* RadioButton12;
    TRadioButton* RadioButton13;
    TRadioButton* RadioButton14;
    TRadioButton* RadioButton15;

    // The payout rules.
    TPanel* Panel5;
    TStaticText* StaticText11;
    TStaticText* StaticText12;
    TStaticText* StaticText13;
    TStaticText* StaticText14;
    TStaticText* StaticText15;

    // The pot and the winnings.
    TPanel* Panel6;
    TLabel* Label9;
    TLabel* Label10;
    TStaticText* StaticText16;
    TStaticText* StaticText17;

    TForm1();

    void FormActivate(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);
    void SpeedButton2Click(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void Button4Click(TObject* Sender);
    void Button3Exit(TObject* Sender);

    // The controls of lane 1 … 7, counted from the top.
    TStaticText* DeerMarker(int lane) const;
    TRadioButton* ChoiceButton(int lane) const;
    TLabel* PlaceLabel(int lane) const;

protected:
    void WMGetMinMaxInfo(TWMGetMinMaxInfo& Msg) override;
    void WMInitMenuPopup(TWMInitMenuPopup& Msg) override;
    void WMNCHitTest(TWMNCHitTest& Msg) override;
};

extern TForm1* Form1;

// The game as the player and the desktop know it: its name, which is the
// window's title too, and the id of its desktop entry, icons and metadata.
extern const TAppIdentity GameIdentity;

// The text of the about message behind the upper picture.
extern const char* const AboutText;
