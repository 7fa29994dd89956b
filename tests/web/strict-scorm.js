// A strict SCORM runtime standing in for an LMS, for version 1.2 (window.API)
// and 2004 4th Edition (window.API_1484_11). It refuses what the standard does
// not allow (an unknown element, a write to a read-only one, a read of a
// write-only one, a value outside its type or vocabulary, a text over its
// length, a call before the session starts or after it ends), answering
// "false" with the standard's error code as a real LMS does, and records every
// call. `refuse` names elements whose writes it answers "false" whatever the
// value (an LMS whose storage failed), with `refuseCode`.
//
//   const api = StrictScorm(version, { values: { "cmi.core.student_id": "5" }, refuse: [...], refuseCode: "101" });
//   api.calls: [{ call, args, result, error }], api.values: the element values now
(function () {
  const decimal = /^-?\d{1,10}(\.\d{1,7})?$/;
  const timespan12 = /^\d{2,4}:\d{2}:\d{2}(\.\d{1,2})?$/;
  const duration2004 = /^P(?!$)(\d+Y)?(\d+M)?(\d+D)?(T(?!$)(\d+H)?(\d+M)?(\d+(\.\d{1,2})?S)?)?$/;
  const inRange = (lo, hi) => (v) => decimal.test(v) && Number(v) >= lo && Number(v) <= hi;
  const oneOf = (...words) => (v) => words.includes(v);
  const text = (most) => (v) => v.length <= most;

  // element: [access ("r", "w", "rw"), check of a written value]
  const models = {
    "1.2": {
      errors: { notInitialized: "301", unknown: "201", readOnly: "403", writeOnly: "404", type: "405", range: "405", general: "101" },
      elements: {
        "cmi.core.student_id": ["r"], "cmi.core.student_name": ["r"], "cmi.core.credit": ["r"],
        "cmi.core.entry": ["r"], "cmi.core.total_time": ["r"], "cmi.core.lesson_mode": ["r"], "cmi.launch_data": ["r"],
        "cmi.core.lesson_location": ["rw", text(255)],
        "cmi.core.lesson_status": ["rw", oneOf("passed", "completed", "failed", "incomplete", "browsed")],
        "cmi.core.score.raw": ["rw", (v) => v === "" || inRange(0, 100)(v)],
        "cmi.core.score.min": ["rw", (v) => v === "" || inRange(0, 100)(v)],
        "cmi.core.score.max": ["rw", (v) => v === "" || inRange(0, 100)(v)],
        "cmi.core.exit": ["w", oneOf("", "time-out", "suspend", "logout")],
        "cmi.core.session_time": ["w", (v) => timespan12.test(v)],
        "cmi.suspend_data": ["rw", text(4096)],
      },
      defaults: { "cmi.core.lesson_status": "not attempted", "cmi.core.entry": "ab-initio", "cmi.core.credit": "credit",
                  "cmi.core.lesson_mode": "normal", "cmi.core.total_time": "0000:00:00" },
      calls: { start: "LMSInitialize", end: "LMSFinish", get: "LMSGetValue", set: "LMSSetValue", commit: "LMSCommit",
               lastError: "LMSGetLastError", errorString: "LMSGetErrorString", diagnostic: "LMSGetDiagnostic" },
    },
    "2004": {
      errors: { notInitialized: "122", unknown: "401", readOnly: "404", writeOnly: "405", type: "406", range: "407", general: "101",
                setBeforeStart: "132", commitBeforeStart: "142", getAfterEnd: "123", setAfterEnd: "133", commitAfterEnd: "143",
                notSet: "403" },
      elements: {
        "cmi.learner_id": ["r"], "cmi.learner_name": ["r"], "cmi.credit": ["r"], "cmi.entry": ["r"], "cmi.mode": ["r"],
        "cmi.total_time": ["r"], "cmi.launch_data": ["r"], "cmi.completion_threshold": ["r"], "cmi.scaled_passing_score": ["r"],
        "cmi.location": ["rw", text(1000)],
        "cmi.completion_status": ["rw", oneOf("completed", "incomplete", "not attempted", "unknown")],
        "cmi.success_status": ["rw", oneOf("passed", "failed", "unknown")],
        "cmi.score.scaled": ["rw", inRange(-1, 1)],
        "cmi.score.raw": ["rw", (v) => decimal.test(v)],
        "cmi.score.min": ["rw", (v) => decimal.test(v)],
        "cmi.score.max": ["rw", (v) => decimal.test(v)],
        "cmi.progress_measure": ["rw", inRange(0, 1)],
        "cmi.exit": ["w", oneOf("", "time-out", "suspend", "logout", "normal")],
        "cmi.session_time": ["w", (v) => duration2004.test(v)],
        "cmi.suspend_data": ["rw", text(64000)],
      },
      defaults: { "cmi.completion_status": "unknown", "cmi.success_status": "unknown", "cmi.entry": "ab-initio",
                  "cmi.credit": "credit", "cmi.mode": "normal", "cmi.total_time": "PT0S" },
      calls: { start: "Initialize", end: "Terminate", get: "GetValue", set: "SetValue", commit: "Commit",
               lastError: "GetLastError", errorString: "GetErrorString", diagnostic: "GetDiagnostic" },
    },
  };

  window.StrictScorm = function (version, options = {}) {
    const model = models[version];
    const values = Object.assign({}, model.defaults, options.values || {});
    const refuse = new Set(options.refuse || []);
    const calls = [];
    let phase = "before", error = "0";
    const api = { calls, values, version };
    const log = (call, args, result) => { calls.push({ call, args, result, error }); return result; };
    const fail = (code) => { error = code; return "false"; };
    const live = (whenBefore, whenAfter) => {
      if (phase === "before") return fail(whenBefore || model.errors.notInitialized);
      if (phase === "after") return fail(whenAfter || model.errors.notInitialized);
      return null;
    };
    const c = model.calls, e = model.errors;
    api[c.start] = (arg) => {
      error = "0";
      if (String(arg) !== "") return log(c.start, [arg], fail("201"));
      if (phase !== "before") return log(c.start, [arg], fail(version === "1.2" ? e.general : phase === "live" ? "103" : "104"));
      phase = "live";
      return log(c.start, [arg], "true");
    };
    api[c.end] = (arg) => {
      error = "0";
      const no = live(version === "2004" ? "112" : null, version === "2004" ? "113" : null);
      if (no) return log(c.end, [arg], no);
      phase = "after";
      return log(c.end, [arg], "true");
    };
    api[c.commit] = (arg) => {
      error = "0";
      const no = live(e.commitBeforeStart, e.commitAfterEnd);
      return log(c.commit, [arg], no || "true");
    };
    api[c.get] = (name) => {
      error = "0";
      if (live(null, e.getAfterEnd)) return log(c.get, [name], "");
      const element = model.elements[name];
      if (!element) { fail(e.unknown); return log(c.get, [name], ""); }
      if (element[0] === "w") { fail(e.writeOnly); return log(c.get, [name], ""); }
      if (!(name in values)) {
        if (version === "2004") fail(e.notSet);
        return log(c.get, [name], "");
      }
      return log(c.get, [name], String(values[name]));
    };
    api[c.set] = (name, value) => {
      error = "0";
      const no = live(e.setBeforeStart, e.setAfterEnd);
      if (no) return log(c.set, [name, value], no);
      const element = model.elements[name];
      if (!element) return log(c.set, [name, value], fail(e.unknown));
      if (element[0] === "r") return log(c.set, [name, value], fail(e.readOnly));
      if (typeof value !== "string") return log(c.set, [name, value], fail(e.type));
      if (!element[1](value)) return log(c.set, [name, value], fail(name.includes("score") ? e.range : e.type));
      if (refuse.has(name)) return log(c.set, [name, value], fail(options.refuseCode || e.general));
      values[name] = value;
      return log(c.set, [name, value], "true");
    };
    api[c.lastError] = () => error;
    api[c.errorString] = (code) => "error " + code;
    api[c.diagnostic] = (code) => "diagnostic " + code;
    return api;
  };
})();
