// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// A push button.

#include "Control.h"

// A push button. Clicking it, or Space or Enter while it has the focus,
// calls OnClick. The focused button wears the heavy frame of the default one.
class TButton : public TControl {
public:
    explicit TButton(TWinControl* parent);

    // Called when the focus leaves the button, to another control or with
    // its window, as when a message opens.
    TNotifyEvent OnExit;

protected:
    void CaptionChanged() override;
    int TextRoom() const override;
};
