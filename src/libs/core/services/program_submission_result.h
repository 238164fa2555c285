// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <optional>

enum class ProgramSubmissionStatus { success, timeout, networkError, serverError };

// Outcome of one submission. statusCode is set only for serverError.
struct ProgramSubmissionResult {
    ProgramSubmissionStatus status = ProgramSubmissionStatus::networkError;
    std::optional<int> statusCode;

    static ProgramSubmissionResult success() { return {ProgramSubmissionStatus::success, std::nullopt}; }
    static ProgramSubmissionResult timeout() { return {ProgramSubmissionStatus::timeout, std::nullopt}; }
    static ProgramSubmissionResult networkError() { return {ProgramSubmissionStatus::networkError, std::nullopt}; }
    static ProgramSubmissionResult serverError(int code) { return {ProgramSubmissionStatus::serverError, code}; }

    friend bool operator==(const ProgramSubmissionResult &, const ProgramSubmissionResult &) = default;
};
