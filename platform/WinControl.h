// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The base of the controls that hold others.

#include "Control.h"

#include <vector>

// A control that holds other controls: the form, panels, group boxes.
class TWinControl : public TControl {
public:
    ~TWinControl() override;
    const std::vector<TControl*>& Controls() const { return m_controls; }
    // Finds a control by name anywhere below this one.
    TControl* FindControl(const String& name) const;

protected:
    TWinControl(TWinControl* parent, QWidget* widget);
    // Chains the keyboard focus through the windowed controls in tab order,
    // depth first, as the old library walked it, and then through the graphic
    // controls that the keyboard reaches. Returns the chain.
    std::vector<QWidget*> BuildTabChain();
    // Shows the window (this one's, or one below it), and gets the controls
    // that show with it measured for their first paint while the window is
    // on its way to the screen: the window manager frames and maps it
    // meanwhile, and the paint comes after both.
    void ShowMeasuring(QWidget* window) const;

private:
    void Adopt(TControl* control) override;
    void WindowedChildShownOrHidden() override { UpdateCovered(); }
    void CollectTabChain(std::vector<QWidget*>& chain) const;
    // A control wholly under a shown windowed sibling cannot be seen: it is
    // hidden from screen readers, and a reachable one gives up the focus and
    // Tab passes it by.
    void UpdateCovered();
    static void MoveFocusOn(QWidget* widget);
    void CatchUpShowing(const QWidget* window) const;

    std::vector<TControl*> m_controls;
};
