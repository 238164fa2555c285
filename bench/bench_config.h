// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

// How many times each measurement runs. The full counts are the ones the
// figures are read from; the quick ones only prove that every measurement
// still completes.
struct BenchConfig {
    bool quick = false;
    int startupRuns = 20;       // per probe: floor, empty preferences, filled preferences
    int languageSwitches = 200; // cycling en, es, pt, fr
    int relayoutStep = 10;      // px between the widths of the sweep
    int scrollAnimations = 6;   // page and floor each
    int submissions = 40;       // Save → message, and as many bare round trips
    int retryValues = 1000;     // queued values per resend pass
    int retryRounds = 3;        // passes, each beside a bare pass of as many requests
    int queueEntries = 10'000;  // stored queue for the preference figures
    int preferenceRepeats = 30;

    static BenchConfig quickConfig()
    {
        BenchConfig config;
        config.quick = true;
        config.startupRuns = 2;
        config.languageSwitches = 8;
        config.relayoutStep = 160;
        config.scrollAnimations = 1;
        config.submissions = 3;
        config.retryValues = 20;
        config.retryRounds = 1;
        config.queueEntries = 10'000;
        config.preferenceRepeats = 3;
        return config;
    }
};
