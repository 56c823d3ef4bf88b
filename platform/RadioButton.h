// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// An option button.

#include "Control.h"

// An option button. The option buttons with the same parent form one group in
// which at most one is checked. The arrow keys choose the previous or the
// next option of the group, in tab order, round from the last to the first.
class TRadioButton : public TControl {
public:
    explicit TRadioButton(TWinControl* parent);
    bool Checked() const;
    void SetChecked(bool checked);

protected:
    void CaptionChanged() override;
    int TextRoom() const override;

private:
    // Chooses the option that follows this one (direction 1) or comes
    // before it (-1), passing by the ones that cannot be chosen.
    void Step(int direction);
};
