// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#include "main/main.h"

int main(int argc, char* argv[])
{
    Application->Initialize(argc, argv, GameIdentity);
    Application->CreateForm(Form1);
    return Application->Run();
}
