#pragma once
// Pieces the benchmark programs share: the closest-hit ray of the Box2D sides, and a console
// report that keeps the median of each benchmark's repetitions for the table printed after it.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <map>
#include <string>
#include <vector>

namespace bench {
/// The nearest fixture along a ray, as a script's ray cast asks of Box2D.
class ClosestHit : public b2RayCastCallback {
  public:
    float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float fraction) override {
        hit = true;
        return fraction;
    }
    bool hit = false;
};

/// The usual console report; keeps the median CPU time per iteration (in the benchmark's unit)
/// of every benchmark run with repetitions, by "name/argument".
class MedianReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> medianCpu;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medianCpu[r.run_name.function_name + "/" + r.run_name.args] =
                    r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
};
}  // namespace bench
