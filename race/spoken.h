// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// What a screen reader's user is told of the race and the money beyond the
// window's texts: the sentences the game says, and the words its controls
// keep for when they are asked, each made from what the window shows.

#include "platform/Types.h"

// The sentences are plain speech: a voice on the usual settings reads a colon,
// a slash or a sign aloud as a word, so the only marks in them are the full
// stop and the comma between clauses and the "!" of the start.

// How the result says a place: "пришёл третьим". Place 1 … 7.
const char* PlaceWord(int place);
// A sum with its sign in words: "минус 100".
String SpokenSum(int sum);
// What the last race ended with for the player: the chosen deer's place, the
// winnings, the wallet, the stake and the pot, as the window shows them.
String Result();

// What the controls tell when they are asked or come into focus: a lane's
// option its deer's place, as its place label shows it; the lanes' group the
// whole standing; the stake options' group the wallet, as Label8 shows it;
// the window its greeting while the start screen shows.
void DescribeLane(int lane);
void DescribeStanding();
void DescribeStakes();
void DescribeScreen();

// What is said as it happens: the track opened with the deer at the start,
// the track closed, the start of the run, the leader on the way (an aside),
// and the result the moment the deer stop, which "Марш" keeps to tell again
// and the lanes' group tells as the standing.
void SayLinedUp();
void SayTrackClosed();
void SayStart();
void SayLeader(int lane);
void SayResult();
// "Марш" no longer tells the last result: the next race starts, or the
// player has heard it and moved on.
void ForgetResult();
