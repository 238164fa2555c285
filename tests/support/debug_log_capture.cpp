// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "debug_log_capture.h"

namespace {

// The innermost live capture. Each capture keeps the one it replaced in m_outer, so destruction in
// reverse order restores the chain.
DebugLogCapture *activeCapture = nullptr;

} // namespace

DebugLogCapture::DebugLogCapture()
    : m_outer(activeCapture)
{
    activeCapture = this;
    m_previous = qInstallMessageHandler(&DebugLogCapture::handle);
}

DebugLogCapture::~DebugLogCapture()
{
    qInstallMessageHandler(m_previous);
    activeCapture = m_outer;
}

void DebugLogCapture::handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Debug lines are kept instead of printed. With no capture active, a message is neither kept
    // nor passed on.
    if (type == QtDebugMsg && activeCapture) {
        activeCapture->m_lines.append(message);
        return;
    }
    if (activeCapture && activeCapture->m_previous)
        activeCapture->m_previous(type, context, message);
}
