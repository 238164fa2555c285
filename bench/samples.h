// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QJsonObject>
#include <QList>

// Repeated measurements of one quantity, and the figures the bench reports
// from them.
class Samples
{
public:
    void add(double value) { m_values.append(value); }
    int count() const { return int(m_values.size()); }
    bool isEmpty() const { return m_values.isEmpty(); }
    const QList<double> &values() const { return m_values; }

    double median() const;
    // Nearest rank: the smallest value with at least p % of the samples at or below it.
    double percentile(double p) const;
    double min() const;
    double max() const;
    double mean() const;

    // count, median, p95, min, max, mean, and the values in the order measured.
    QJsonObject summary() const;

private:
    QList<double> sorted() const;

    QList<double> m_values;
};
