// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class Samples;

// One line of the report: Solvane's figure beside its baseline, and the goal
// it is held to when it has one.
struct ResultRow {
    QString id;      // stable key in the JSON file
    QString measure; // the table's wording
    QString unit;    // "ms", "MiB", "ms/value"
    double ours = 0;
    std::optional<double> baseline;
    QString baselineName;
    QString goal;            // empty: a figure without a goal of its own
    std::optional<bool> met; // none: not judged
    QString judged;          // the figure the goal looks at, as the table shows it
    QJsonObject details;     // sample summaries and anything else worth keeping

    std::optional<double> ratio() const;

    // The medians of two sample sets side by side, their summaries kept in the
    // details under "solvane" and `baselineKey`.
    static ResultRow medians(const QString &id, const QString &measure, const QString &unit, const Samples &ours,
                             const Samples &baseline, const QString &baselineName, const QString &baselineKey);
};

// The rows of one run, printed as a Markdown table and written as JSON.
class ResultsTable
{
public:
    void add(ResultRow row) { m_rows.append(std::move(row)); }
    const QList<ResultRow> &rows() const { return m_rows; }

    QString markdown() const;
    QJsonObject json(const QJsonObject &meta) const;
    QStringList missedGoals() const;

    // 1234 → "1234", 12.34 → "12.3", 1.234 → "1.23", 0.0123 → "0.012".
    static QString number(double value);
    static QString withUnit(double value, const QString &unit);

private:
    QList<ResultRow> m_rows;
};
