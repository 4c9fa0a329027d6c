#pragma once

#include <string>
#include <type_traits>

// Files named by data that could not be found, each written to the error log once a run:
// caches release and load their entries again, and every layer of a load would otherwise
// log the same missing file in its own words. A loader whose own failure line names the file
// holds the file (Hold) while it calls the layers below; their reports then only tell it,
// and its line is the one written. Files are told apart by their full paths, in any case.
class CMissingFileLog {
 public:
  // Called where name is found missing, before its failure line: true when that line is to be
  // written now, that is on the first report of the file in the run while no loader holds it.
  // An empty name is no file: always true.
  static bool Report(const std::string& name);
  // As Report, for a layer that writes no line of its own: only a loader holding name learns it.
  static void Tell(const std::string& name);
  // True when name was reported (and its line written) earlier in the run.
  static bool IsReported(const std::string& name);
  // Forgets every report, as a new run would.
  static void Reset();

  // What a load made with its file held answered, and whether a layer below found the file
  // missing meanwhile.
  template <class Result>
  struct Held {
    Result result;
    bool missing;
  };
  // Runs load() with name held (see Hold).
  template <class Load>
  static auto LoadHeld(const std::string& name, Load&& load) -> Held<decltype(load())>;
  // The answers LoadOrLog can read a failure from: an int code (0 loaded, any other failed) or
  // a pointer (null failed). Read as a code, a bool's true (success to most loaders) would be
  // a failure, and other numbers have their own rules (an HRESULT fails below 0): a loader
  // answering one does not compile there, and is wrapped in a lambda answering one of these.
  template <class Result>
  static constexpr bool kReadsFailureOf =
      std::is_same_v<std::remove_cv_t<Result>, int> || std::is_pointer_v<Result>;
  // The whole round of a loader whose own failure line names the file: runs load() with name
  // held and, when it failed (see kReadsFailureOf), calls logLine(its answer) to write that
  // line; for a missing file only the first time in the run. Answers what load() answered.
  template <class Load, class LogLine>
  static auto LoadOrLog(const std::string& name, Load&& load, LogLine&& logLine) -> decltype(load());

  // Made by a loader around the calls that load name; per thread, nested.
  class Hold {
   public:
    explicit Hold(const std::string& name);
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

    // Ends the hold (later calls only repeat the answer): true when a layer below found the
    // file missing meanwhile. The loader then writes its line only when Report says so.
    bool End();

   private:
    friend class CMissingFileLog;
    std::string m_strName;
    Hold* m_pOuter;
    bool m_bMissing;
    bool m_bHeld;
  };

 private:
  template <class Result>
  static bool Failed(Result answer) {
    if constexpr (std::is_pointer_v<Result>) {
      return answer == nullptr;
    } else {
      return answer != 0;
    }
  }
  // The innermost live hold of the thread for the file of this key (full path, lower case), or null.
  static Hold* FindHold(const std::string& key);
};

template <class Load>
auto CMissingFileLog::LoadHeld(const std::string& name, Load&& load) -> Held<decltype(load())> {
  Hold hold(name);
  auto result = load();
  const bool missing = hold.End();
  return {result, missing};
}

template <class Load, class LogLine>
auto CMissingFileLog::LoadOrLog(const std::string& name, Load&& load, LogLine&& logLine) -> decltype(load()) {
  static_assert(kReadsFailureOf<decltype(load())>,
                "LoadOrLog reads a failure from an int code (0 loaded) or a pointer (null failed) only");
  const auto held = LoadHeld(name, load);
  if (Failed(held.result) && (!held.missing || Report(name))) logLine(held.result);
  return held.result;
}
