// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// For tests that need a folder the application cannot write, where permission
// bits do not stop root: the test function runs again in a child process of
// the same test executable, in a mount namespace of its own (Linux), where it
// may mount a read-only copy of a folder over the folder itself.
//
//   if (!PrivateMounts::inside()) {
//       const PrivateMounts::Outcome outcome = PrivateMounts::runCurrentTestInside();
//       ... QSKIP when unavailable, fail with the output when failed
//       return;
//   }
//   ... the test itself, with makeReadOnly() and makeWritable()
namespace PrivateMounts {

struct Outcome {
    enum class Kind { passed, failed, unavailable };
    Kind kind = Kind::unavailable;
    // What the child printed, or why no namespace could be made.
    QString output;
};

// Whether this process is the child that runCurrentTestInside() started.
bool inside();

// Runs the current test function (the current row only, in a data-driven
// test) again, in a child process in a mount namespace of its own.
Outcome runCurrentTestInside();

// Inside: makes `folder` read-only (a read-only bind mount of it over
// itself), and writable again (that mount removed). False with `error` set
// when the mount fails.
bool makeReadOnly(const QString &folder, QString &error);
bool makeWritable(const QString &folder, QString &error);

} // namespace PrivateMounts
