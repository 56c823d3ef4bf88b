// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/Types.h"

// The race and the money. The routines work on the window's controls through
// Form1: a deer's position is its marker's Left, a lane's place is the text of
// its place label, and the wallet is shown in Label8.

// The track, as the window lays it out and the race runs on it: seven lanes
// one below the other, the deer markers at the start column, and the column of
// the finish line that a marker's left edge must reach.
constexpr int LaneCount = 7;
constexpr int LanePitch = 32;
constexpr int StartLeft = 37;
constexpr int FinishLeft = 592;
// A deer moves 0 … MaxStep pixels at each tick.
constexpr int MaxStep = 6;

// The money: every game starts with this wallet, and the stake options before
// "все" offer these sums, in the order they are laid out and looked at.
constexpr int StartingWallet = 5000;
constexpr int FixedStakes[] = {0, 100, 500, 1000, 2000, 5000, 10000};

// What the chosen deer's place pays, in stakes added to the wallet: first 4,
// second 2, third 1. Any other place pays nothing and loses the stake.
constexpr int Payout(int place)
{
    return place == 1 ? 4 : place == 2 ? 2 : place == 3 ? 1 : 0;
}

extern int Wallet;
extern int PreviousWallet;
extern int Stake;

// One betting round, after the Go command's checks: take the stake, run the
// race, rank it and settle the bet.
void RunRace();
// Writes a lane's place beside it, and has the lane's option tell it to a
// screen reader; lanes outside 1 … 7 are left alone.
void ShowPlace(int lane, int place);
// Pays or takes the stake by the chosen deer's place, as shown beside the lanes.
void SettleBet();
