#include "app/worker_pool.h"

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <thread>

namespace vantrel {

namespace {

// Pipe framing: a job number is 4 bytes; a result is [u32 length][u8 passed][f64 seconds][text].
bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool ReadAll(int fd, void* data, size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    ssize_t n = read(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

[[noreturn]] void WorkerMain(int taskFd, int resultFd, const WorkerFactory& makeWorker) {
  std::function<JobResult(int)> run;
  int32_t job = 0;
  while (ReadAll(taskFd, &job, sizeof job)) {
    if (!run) run = makeWorker();  // set up on the first job, kept for the rest
    JobResult r = run(job);
    uint32_t length = static_cast<uint32_t>(r.line.size());
    uint8_t passed = r.passed ? 1 : 0;
    if (!WriteAll(resultFd, &length, sizeof length) || !WriteAll(resultFd, &passed, 1) ||
        !WriteAll(resultFd, &r.playSeconds, sizeof r.playSeconds) || !WriteAll(resultFd, r.line.data(), r.line.size())) {
      break;
    }
  }
  run = nullptr;  // the worker's game is torn down before the process ends
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(0);
}

struct Worker {
  pid_t pid = -1;
  int taskFd = -1;
  int resultFd = -1;
  int job = -1;  // the job in progress; -1 when idle
};

// `others`: the workers already running, whose pipe ends the new worker must not keep open (a
// worker ends when its task pipe closes, which a copy of its write end in a sibling prevents).
bool Spawn(Worker& w, const WorkerFactory& makeWorker, const std::vector<Worker>& others) {
  int task[2];
  int result[2];
  if (pipe(task) != 0) return false;
  if (pipe(result) != 0) {
    close(task[0]);
    close(task[1]);
    return false;
  }
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = fork();
  if (pid < 0) {
    for (int fd : {task[0], task[1], result[0], result[1]}) close(fd);
    return false;
  }
  if (pid == 0) {
    close(task[1]);
    close(result[0]);
    for (const Worker& o : others) {
      if (o.taskFd >= 0) close(o.taskFd);
      if (o.resultFd >= 0) close(o.resultFd);
    }
    WorkerMain(task[0], result[1], makeWorker);
  }
  close(task[0]);
  close(result[1]);
  w = Worker{pid, task[1], result[0], -1};
  return true;
}

// Closes the worker's pipes and waits for it; the signal that ended it, or 0.
int Reap(Worker& w) {
  if (w.taskFd >= 0) close(w.taskFd);
  if (w.resultFd >= 0) close(w.resultFd);
  int status = 0;
  if (w.pid > 0) waitpid(w.pid, &status, 0);
  w = Worker{};
  return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

}  // namespace

double CpuSeconds() {
  double total = 0.0;
  for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
    rusage u{};
    if (getrusage(who, &u) != 0) continue;
    total += static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
             static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
  }
  return total;
}

void RunJobs(const std::vector<int>& jobs, int workers, const WorkerFactory& makeWorker,
             const std::function<std::string(int, int)>& crashLine,
             const std::function<void(int, const JobResult&)>& onResult) {
  if (jobs.empty()) return;
  if (workers <= 0) workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  workers = std::min<int>(workers, static_cast<int>(jobs.size()));
  if (workers == 1) {
    // One worker: this process is it (no fork, the simplest run to debug).
    std::function<JobResult(int)> run = makeWorker();
    for (int job : jobs) onResult(job, run(job));
    return;
  }

  std::map<size_t, JobResult> done;  // by index into jobs, until printed
  size_t next = 0;                   // next job to hand out
  size_t reported = 0;               // jobs reported so far (in order)
  std::vector<Worker> pool(static_cast<size_t>(workers));
  std::map<int, size_t> indexOf;     // job number -> index (jobs are distinct)
  for (size_t i = 0; i < jobs.size(); ++i) indexOf[jobs[i]] = i;

  auto handOut = [&](Worker& w) {
    while (next < jobs.size()) {
      if (w.pid < 0 && !Spawn(w, makeWorker, pool)) {
        // No process to be had: run the job here.
        std::function<JobResult(int)> run = makeWorker();
        done[next] = run(jobs[next]);
        ++next;
        continue;
      }
      int32_t job = jobs[next];
      if (WriteAll(w.taskFd, &job, sizeof job)) {
        w.job = jobs[next++];
        return;
      }
      Reap(w);  // it died idle; a new one takes the job
    }
    if (w.pid > 0) Reap(w);  // nothing left: closing its task pipe lets it end
  };
  auto flush = [&] {
    while (reported < jobs.size()) {
      auto it = done.find(reported);
      if (it == done.end()) break;
      onResult(jobs[reported], it->second);
      done.erase(it);
      ++reported;
    }
  };

  for (Worker& w : pool) handOut(w);
  flush();
  while (reported < jobs.size()) {
    std::vector<pollfd> fds;
    std::vector<Worker*> owners;
    for (Worker& w : pool) {
      if (w.pid > 0 && w.job >= 0) {
        fds.push_back({w.resultFd, POLLIN, 0});
        owners.push_back(&w);
      }
    }
    if (fds.empty()) break;  // cannot happen: every job not yet reported is held by a worker
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].revents == 0) continue;
      Worker& w = *owners[i];
      const size_t index = indexOf[w.job];
      uint32_t length = 0;
      uint8_t passed = 0;
      JobResult r;
      if (ReadAll(w.resultFd, &length, sizeof length) && ReadAll(w.resultFd, &passed, 1) &&
          ReadAll(w.resultFd, &r.playSeconds, sizeof r.playSeconds)) {
        r.line.resize(length);
        if (ReadAll(w.resultFd, r.line.data(), length)) {
          r.passed = passed != 0;
          done[index] = std::move(r);
          w.job = -1;
          handOut(w);
          continue;
        }
      }
      const int job = w.job;
      int signal = Reap(w);
      JobResult crashed;
      crashed.line = crashLine(job, signal);
      done[index] = std::move(crashed);
      handOut(w);
    }
    flush();
  }
  for (Worker& w : pool) {
    if (w.pid > 0) Reap(w);
  }
}

}  // namespace vantrel
