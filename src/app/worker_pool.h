// WorkerPool: runs independent jobs (one per level) in child processes, as many as there are
// cores, each worker taking the next job as soon as it is free. A worker is set up once and
// keeps its set-up (a game) for every job it takes; results come back in job order.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantrel {

struct JobResult {
  bool passed = false;
  double playSeconds = 0.0;  // game seconds replayed for the job
  std::string line;          // the job's report (one or more lines, no trailing newline)
};

// Makes one worker's job runner; called once in each worker process (or once in this process
// when there is only one worker).
using WorkerFactory = std::function<std::function<JobResult(int job)>()>;

// Runs `jobs` on up to `workers` processes (0: one per core) and calls `onResult` in job order
// as soon as each result and all before it are in. A worker that dies fails its job with
// `crashLine(job, signal)` and is replaced.
void RunJobs(const std::vector<int>& jobs, int workers, const WorkerFactory& makeWorker,
             const std::function<std::string(int job, int signal)>& crashLine,
             const std::function<void(int job, const JobResult&)>& onResult);

// CPU seconds used so far by this process and its waited-for children.
double CpuSeconds();

}  // namespace vantrel
