// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "bench_config.h"

#include <QString>
#include <QUrl>

class ResultsTable;

// The page at work in this process, on the offscreen platform, each figure
// beside the same work done on plain Qt widgets of the same size, in turns:
//
// - language switch: setLanguage, then the events until none is left: the
//   layout requests the new texts raise (each level re-measured and placed,
//   the scroll area resizing the page column) and the update request that
//   paints the window into its backing store. So one switch is one complete
//   frame; the bench checks that no layout or paint of the page is left
//   over after the measured time. Floor: setText on a one-label window, the
//   same way.
// - relayout: resize the window, then the same, the window system's geometry
//   and exposure events included. Floor: the one-label window.
// - scroll: ScrollController::animateToWidget to the first resource card
//   (500 ms, ease in-out); a frame runs from the animation timer's tick to
//   the viewport having been repainted in full (not only the strip the scroll
//   uncovers). Floor: the same controller and distance over a plain white
//   column of the page's height.
class PageBench
{
public:
    PageBench(const BenchConfig &config, QUrl endpoint);

    // False, with the reason in error(), when the page did not behave as measured.
    bool run(ResultsTable &table);
    QString error() const { return m_error; }

private:
    const BenchConfig &m_config;
    QUrl m_endpoint;
    QString m_error;
};
