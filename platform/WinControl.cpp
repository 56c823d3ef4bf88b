// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// A control that holds others: its children in the order they lie, the tab
// order of the windowed ones, the controls that others cover, and the text
// work of its controls caught up as its window shows.

#include "WinControl.h"

#include "DisplayFlush.h"

#include <QWidget>

#include <algorithm>
#include <iterator>

TWinControl::TWinControl(TWinControl* parent, QWidget* widget)
    : TControl(parent, widget, Kind::Windowed)
{
}

TWinControl::~TWinControl()
{
    // Children go first, while the widgets they sit on still exist.
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it)
        delete *it;
}

TWinControl* TControl::Parent() const
{
    // Only a TWinControl takes children (Adopt).
    return static_cast<TWinControl*>(m_parent);
}

void TWinControl::Adopt(TControl* control)
{
    m_controls.push_back(control);
    if (control->IsWindowed())
        return;
    const auto windowed = std::find_if(m_controls.begin(), m_controls.end(),
                                       [](const TControl* c) { return c->IsWindowed(); });
    if (windowed != m_controls.end())
        control->Widget()->stackUnder((*windowed)->Widget());
}

TControl* TWinControl::FindControl(const String& name) const
{
    for (TControl* control : m_controls) {
        if (control->Name() == name)
            return control;
        if (auto* container = dynamic_cast<TWinControl*>(control)) {
            if (TControl* found = container->FindControl(name))
                return found;
        }
    }
    return nullptr;
}

void TWinControl::CollectTabChain(std::vector<QWidget*>& chain) const
{
    std::vector<TControl*> ordered;
    std::copy_if(m_controls.begin(), m_controls.end(), std::back_inserter(ordered),
                 [](const TControl* c) { return c->IsWindowed(); });
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const TControl* a, const TControl* b) { return a->TabOrder() < b->TabOrder(); });
    for (TControl* control : ordered) {
        if (auto* container = dynamic_cast<TWinControl*>(control))
            container->CollectTabChain(chain);
        else if (control->Widget()->focusPolicy() != Qt::NoFocus)
            chain.push_back(control->Widget());
    }
    // The graphic controls that the keyboard reaches come after the rest, in
    // reading order.
    std::vector<TControl*> reachable;
    std::copy_if(m_controls.begin(), m_controls.end(), std::back_inserter(reachable),
                 [](const TControl* c) { return c->m_reachable; });
    std::stable_sort(reachable.begin(), reachable.end(), [](const TControl* a, const TControl* b) {
        return std::pair(a->Top(), a->Left()) < std::pair(b->Top(), b->Left());
    });
    for (TControl* control : reachable)
        chain.push_back(control->Widget());
}

std::vector<QWidget*> TWinControl::BuildTabChain()
{
    std::vector<QWidget*> chain;
    CollectTabChain(chain);
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    return chain;
}

void TWinControl::UpdateCovered()
{
    for (auto it = m_controls.begin(); it != m_controls.end(); ++it) {
        TControl* control = *it;
        QWidget* widget = control->Widget();
        // Windowed controls lie above every graphic one and above the
        // windowed ones made before them.
        const auto above = [&](const TControl* c) {
            return c != control && c->IsWindowed()
                && (!control->IsWindowed() || std::find(m_controls.begin(), it, c) == it);
        };
        const bool covered = std::any_of(m_controls.begin(), m_controls.end(), [&](const TControl* c) {
            return above(c) && c->Visible() && c->Widget()->geometry().contains(widget->geometry());
        });
        if (covered == control->m_covered)
            continue;
        control->m_covered = covered;
        if (control->m_reachable)
            widget->setFocusPolicy(covered ? Qt::NoFocus : Qt::TabFocus);
        if (covered && widget->hasFocus())
            MoveFocusOn(widget);
        widget->setVisible(control->m_visible && !covered);
    }
}

// The focus moves on to the next control in tab order, as it does from a
// control that is hidden.
void TWinControl::MoveFocusOn(QWidget* widget)
{
    for (QWidget* next = widget->nextInFocusChain(); next != widget; next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled()
            && next->window() == widget->window()) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void TWinControl::ShowMeasuring(QWidget* window) const
{
    ShowWaitingToMeasure(window);
    SendToDisplayNow();
    CatchUpShowing(window);
}

void TWinControl::CatchUpShowing(const QWidget* window) const
{
    for (const TControl* control : m_controls) {
        if (!control->m_widget->isVisibleTo(window))
            continue;
        control->CatchUp();
        if (const auto* holder = dynamic_cast<const TWinControl*>(control))
            holder->CatchUpShowing(window);
    }
}
