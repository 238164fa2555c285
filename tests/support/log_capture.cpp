// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "log_capture.h"

namespace {

// The capture whose handler is installed; each constructor sets it to itself and each destructor
// puts back the one it replaced, so captures must end in reverse order of creation.
LogCapture *activeCapture = nullptr;

} // namespace

LogCapture::LogCapture(QByteArray category)
    : m_category(std::move(category))
    , m_outer(activeCapture)
{
    activeCapture = this;
    m_previous = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    activeCapture = m_outer;
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    LogCapture *capture = activeCapture;
    if (!capture)
        return;
    // Only warnings of exactly m_category are kept; every other message goes on to the previously
    // installed handler, if there was one.
    if (type == QtWarningMsg && context.category && capture->m_category == context.category) {
        capture->m_warnings.append(message);
        return;
    }
    if (capture->m_previous)
        capture->m_previous(type, context, message);
}
