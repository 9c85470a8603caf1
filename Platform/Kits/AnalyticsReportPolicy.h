#pragma once
// When the analytics kit sends what it collected: at once, in a batch at the next launch, or at an interval.
enum class AnalyticsReportPolicy : int { Realtime = 0, Batch = 1, SendInterval = 6 };
