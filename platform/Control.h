// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The controls' common base.

#include "Types.h"

#include <vector>

class QWidget;
class TWinControl;

// The base of every control. Each control is a real Qt widget underneath, so
// focus, the keyboard and screen readers work as usual; the game only ever
// sees the properties below.
//
// Graphic controls (shapes, bevels, labels, picture buttons) always lie below
// the windowed controls of the same parent, as they did in the old library,
// where they were painted on the parent itself.
class TControl : public TObject {
public:
    ~TControl() override;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    const String& Name() const { return m_name; }
    void SetName(const String& name);
    // The control that holds this one (WinControl.cpp), or none for a window.
    TWinControl* Parent() const;

    int Left() const;
    void SetLeft(int left);
    int Top() const;
    // A control's size; a form's is its outer size, frame and title bar
    // included, through a TControl as well (Form.h).
    virtual int Width() const;
    virtual int Height() const;
    virtual void SetBounds(int left, int top, int width, int height);

    const String& Caption() const { return m_caption; }
    void SetCaption(const String& caption);

    // Own visibility and enabled state, whatever the parent's.
    bool Visible() const;
    void SetVisible(bool visible);
    bool Enabled() const;
    void SetEnabled(bool enabled);

    // Without a colour or font of its own a control takes its parent's.
    TColor Color() const;
    void SetColor(TColor color);
    TFont Font() const;
    void SetFont(const TFont& font);

    TCursor Cursor() const { return m_cursor; }
    void SetCursor(TCursor cursor);

    int TabOrder() const { return m_tabOrder; }
    void SetTabOrder(int order) { m_tabOrder = order; }

    // What a screen reader says of a control beyond its text: a name for a
    // control that shows no text or whose text means nothing read aloud, and
    // what the control is for.
    void SetAccessibleName(const String& name);
    void SetAccessibleDescription(const String& description);

    // Says a short sentence to a screen reader's user, in this control's
    // window: what a race ended with, what a screen now shows. Nothing shows
    // on the screen. A sentence said at once goes before anything that waits
    // to be said, where the screen reader can tell the two apart; one said in
    // passing waits for what is being said. An aside is said only where it
    // can wait behind what comes after it: where the screen reader speaks
    // every sentence in turn, it would hold up the next one, and is left out.
    enum class Urgency { AtOnce, InPassing, Aside };
    void Announce(const String& sentence, Urgency urgency = Urgency::AtOnce);
    // For tests: sees every sentence as it is said. An empty watch stops it.
    using TAnnouncementWatch = std::function<void(const String& sentence, Urgency urgency)>;
    static void SetAnnouncementWatch(TAnnouncementWatch watch);

    bool IsWindowed() const { return m_windowed; }

    TNotifyEvent OnClick;

    // Repaints this one control now: it is painted and on the screen before
    // Update returns. On a real display each repaint takes the time it took on
    // the machines the game was made for (a few milliseconds), which is what
    // gives a race its pace; headless, it takes no time at all.
    void Update();

    // The Qt widget underneath, for the platform and for tests.
    QWidget* Widget() const { return m_widget; }

protected:
    enum class Kind { Graphic, Windowed };
    // The parent is always a TWinControl; the controls' own constructors take
    // it as one.
    TControl(TControl* parent, QWidget* widget, Kind kind);

    // Runs OnClick, whichever way the click came: mouse, key or a screen
    // reader's action. The window has always been activated by then. No
    // command starts inside another: a click that comes while one runs
    // waits its turn (CommandQueue.h). A control on a Qt button gets this
    // from the button's clicks by itself.
    void Click();
    // Called after the caption changed; text controls size themselves here.
    virtual void CaptionChanged() {}
    void SizeToText(int padding);
    // The width the caption is drawn in, or -1 if the control draws none.
    virtual int TextRoom() const { return -1; }
    // A graphic control that the keyboard reaches while nothing covers it.
    void SetReachable();
    // A click on a control somewhere below this window is about to run its
    // command; the form raises its activation here.
    virtual void CommandStarting() {}
    // Shows the window with the text work of the controls that show with it
    // left waiting, for the caller to catch up after (TWinControl::ShowMeasuring).
    static void ShowWaitingToMeasure(QWidget* window);

private:
    friend class TWinControl;
    // What a control that holds others does when one is made on it, and when
    // one of its windowed controls shows or hides (TWinControl).
    virtual void Adopt(TControl*) {}
    virtual void WindowedChildShownOrHidden() {}
    void ApplyFont();
    // Draws the caption in the control's font, or smaller where that font is
    // too wide for the room: a stand-in face wider than the old one must not
    // cut the text.
    void FitFont();

    // Measuring a text loads its font, which takes a while the first time.
    // A control that does not show (the whole race screen at start) waits
    // with it: it sizes itself to its text and fits its font when it shows,
    // or sooner where its size is asked for. A size given meanwhile wins, as
    // it would have done after the measuring.
    friend class ShowWatch;
    void CatchUpSize() const;
    void CatchUp() const;
    void MeasureText(int padding) const;
    void FitFontNow() const;
    mutable int m_sizeWaits = -1; // the padding of a size to the text that waits
    mutable bool m_fitWaits = false;

    QWidget* m_widget;
    TControl* m_parent;
    bool m_windowed;
    String m_name;
    String m_caption;
    bool m_hasColor = false;
    TColor m_color = clBtnFace;
    bool m_hasFont = false;
    TFont m_font;
    TCursor m_cursor = crDefault;
    int m_tabOrder = 0;
    bool m_reachable = false;
    // Visible as far as the game is concerned, and wholly covered by a shown
    // windowed sibling that lies above it. A covered control is hidden
    // underneath, so that screen readers do not read what cannot be seen.
    bool m_visible = true;
    bool m_covered = false;
};
