"use strict";
// Studying a subject in the browser by the program's rules: a frame's tests in
// the order choose-correct, 3-4 matching, 4-5 matching, the same scoring, and
// the results text in the program's coefficient_score_attempts form.
(function () {
  const course = JSON.parse(document.getElementById("du-lieu").textContent);
  const $ = (id) => document.getElementById(id);
  const INT16_MIN = -32768, INT16_MAX = 32767;

  // ---- the program's number rules ----
  // Real numbers become whole numbers by rounding halves to the even neighbour.
  function roundHalfEven(x) {
    const f = Math.floor(x), d = x - f;
    if (d < 0.5) return f;
    if (d > 0.5) return f + 1;
    return f % 2 === 0 ? f : f + 1;
  }
  // The score after a right answer: rounded, and held within the 16-bit range.
  function addPoints(score, points) {
    const sum = roundHalfEven(score + points);
    if (Number.isNaN(sum)) return score;
    return Math.min(INT16_MAX, Math.max(INT16_MIN, sum));
  }
  // A number as messages write it: a blank in front of a non-negative value.
  function signed(n) { return n >= 0 ? " " + n : String(n); }
  // The number at the start of a typed answer (0 when it holds no digit).
  function leadingNumber(text) {
    const m = /^[+-]?(\d+\.?\d*|\.\d+)/.exec(text.replace(/\s+/g, ""));
    return m ? Number(m[0]) : 0;
  }

  // ---- the results text ----
  const entries = (text) => (text === "" ? [] : text.split(" "));
  function attemptsOf(entry) {
    const i = entry.lastIndexOf("_");
    if (i < 0) return 0;
    const t = entry.slice(i + 1).trim();
    if (!/^[+-]?\d+$/.test(t)) return 0;
    const n = parseInt(t, 10);
    return n > 0 ? n : 0;
  }
  const entry = (coefficient, score, attempts) => coefficient + "_" + score + "_" + attempts;
  // A results file counts at most 99 attempts of a frame: later retakes still
  // replace the score, the count stays at 99.
  const MOST_ATTEMPTS = 99;
  // What a finished run of the frame at `ordinal` (1-based) does to the text
  // (null when the student has no result in the subject yet).
  function applyResult(stored, ordinal, coefficient, score) {
    if (stored === null)
      return ordinal === 1 ? { verdict: "first", text: entry(coefficient, score, 1) } : { verdict: "notFromStart" };
    const list = entries(stored);
    if (ordinal <= list.length) {
      list[ordinal - 1] = entry(coefficient, score, Math.min(MOST_ATTEMPTS, attemptsOf(list[ordinal - 1]) + 1));
      return { verdict: "retake", text: list.join(" ").trim() };
    }
    if (ordinal === list.length + 1) {
      const e = entry(coefficient, score, 1);
      return { verdict: "next", text: stored === "" ? e : stored + " " + e };
    }
    return { verdict: "skipped" };
  }
  const validResults = (text) => typeof text === "string" && /^(\S+_-?\d+_\d+( \S+_-?\d+_\d+)*)?$/.test(text);

  // ---- what an LMS keeps: the results text, compact, marked with its package ----
  // "d1." + the first 16 digits of the package checksum + "." + one item per
  // entry joined by ",": the score in base 36, "*" and the attempts in base 36
  // when not 1, "~" and the coefficient when it is not the frame's in this
  // package. Every test right on a frame of up to 35 points costs two
  // characters, so a SCORM 1.2 LMS's 4,096 holds some 2,000 frames.
  const SUSPEND_MARK = "d1.";
  const packageMark = () => course.package.slice(0, 16);
  function packResults(text) {
    return SUSPEND_MARK + packageMark() + "." + entries(text).map((e, k) => {
      const [coefficient, score, attempts] = e.split("_");
      let item = Number(score).toString(36);
      if (attempts !== "1") item += "*" + Number(attempts).toString(36);
      if (!course.frames[k] || coefficient !== course.frames[k].coefficient) item += "~" + coefficient;
      return item;
    }).join(",");
  }
  // { results } (null when nothing is kept), or { other: true } for data of
  // another package of the subject (or an older page's, which names none).
  function unpackResults(data) {
    if (data === "") return { results: null };
    const head = SUSPEND_MARK + packageMark() + ".";
    if (!data.startsWith(head)) return { other: true };
    const body = data.slice(head.length);
    const list = [];
    for (const item of body === "" ? [] : body.split(",")) {
      const m = /^(-?[0-9a-z]+)(?:\*([0-9a-z]+))?(?:~([^,~*]+))?$/.exec(item);
      const k = list.length;
      if (!m || (!m[3] && !course.frames[k])) return { other: true };
      const coefficient = m[3] !== undefined ? m[3] : course.frames[k].coefficient;
      list.push(entry(coefficient, parseInt(m[1], 36), m[2] !== undefined ? parseInt(m[2], 36) : 1));
    }
    const text = list.join(" ");
    return validResults(text) ? { results: text } : { other: true };
  }

  // The most a run of the frame can give: every test of positive points right,
  // summed as a run sums them.
  function highestScore(frame) {
    let highest = 0;
    for (const t of frame.tests) {
      for (const p of t.kind === "chon" ? [t.points] : t.pairPoints)
        if (typeof p === "number" && p > 0) highest = addPoints(highest, p);
    }
    return highest;
  }
  // The LMS score on 0-100: the share of the points the subject's frames can
  // give, each frame weighted by its coefficient (every test right = 100, a
  // frame not taken counts 0); null when no frame can give points. The grade
  // table shows the same figure.
  function weightedShare(text) {
    const list = entries(text);
    let possible = 0, won = 0;
    course.frames.forEach((f, k) => {
      const highest = highestScore(f), weight = Number(f.coefficient);
      if (highest <= 0 || !(weight > 0)) return;
      possible += weight * highest;
      if (k < list.length) won += weight * Number(list[k].split("_")[1]);
    });
    if (possible === 0) return null;
    return Math.round(Math.min(1, Math.max(0, won / possible)) * 10000) / 100;
  }

  // ---- messages: one seam, like the program's message boxes ----
  let dialogs = 0;
  // A box holds the keyboard while it is open: the page behind it is inert,
  // Tab cycles through its buttons, Escape answers with its last button ("Không",
  // or "OK" of a notice).
  function dialog(title, text, buttons) {
    return new Promise((resolve) => {
      const back = $("nen-hop-thoai"), row = $("hop-thoai-nut");
      const before = document.activeElement;
      const behind = [...document.body.children].filter((e) => e !== back && !e.inert);
      $("hop-thoai-tieu-de").textContent = title;
      $("hop-thoai-loi").textContent = text;
      row.replaceChildren();
      let answered = false;
      const answer = (value) => {
        if (answered) return;
        answered = true;
        back.removeEventListener("keydown", keys);
        back.hidden = true;
        for (const e of behind) e.inert = false;
        if (before && before.focus) before.focus();
        resolve(value);
      };
      const keys = (e) => {
        const all = [...row.children];
        if (e.key === "Escape") {
          e.preventDefault();
          answer(buttons[buttons.length - 1][1]);
        } else if (e.key === "Tab") {
          e.preventDefault();
          const at = all.indexOf(document.activeElement);
          all[(at + (e.shiftKey ? all.length - 1 : 1) + all.length) % all.length].focus();
        }
      };
      for (const [caption, value] of buttons) {
        const b = document.createElement("button");
        b.type = "button";
        b.textContent = caption;
        b.addEventListener("click", () => answer(value));
        row.append(b);
      }
      back.addEventListener("keydown", keys);
      for (const e of behind) e.inert = true;
      back.dataset.lan = String(++dialogs);
      back.hidden = false;
      row.firstChild.focus();
    });
  }
  const notice = (text, title = "Thông báo") => dialog(title, text, [["OK", true]]);
  const ask = (text, title = "Thông báo") => dialog(title, text, [["Có", true], ["Không", false]]);

  // ---- the LMS (SCORM 1.2 or 2004, as the package was made), when it plays inside one ----
  const SCORM = course.scorm === "2004"
    ? { api: "API_1484_11", init: "Initialize", get: "GetValue", set: "SetValue", commit: "Commit", finish: "Terminate",
        lastError: "GetLastError", student: "cmi.learner_id", sessionTime: "cmi.session_time" }
    : { api: "API", init: "LMSInitialize", get: "LMSGetValue", set: "LMSSetValue", commit: "LMSCommit", finish: "LMSFinish",
        lastError: "LMSGetLastError", student: "cmi.core.student_id", sessionTime: "cmi.core.session_time" };
  function findApi() {
    const search = (w) => {
      for (let hops = 0; w && hops < 8; hops++) {
        try { if (w[SCORM.api]) return w[SCORM.api]; } catch (e) { return null; }
        if (w.parent === w) break;
        w = w.parent;
      }
      return null;
    };
    let api = search(window.parent === window ? null : window.parent);
    if (!api && window.opener) api = search(window.opener);
    return api;
  }
  // set and commit answer null when the LMS took the value, or its error code.
  const lms = (() => {
    const api = findApi();
    if (!api || String(api[SCORM.init]("")) !== "true") return null;
    const refused = (answer) => (String(answer) === "true" ? null : String(api[SCORM.lastError]() || "101"));
    return {
      get: (name) => String(api[SCORM.get](name) || ""),
      set: (name, value) => refused(api[SCORM.set](name, String(value))),
      commit: () => refused(api[SCORM.commit]("")),
      finish: () => api[SCORM.finish](""),
    };
  })();
  const started = Date.now();
  // SCORM 1.2's CMITimespan HHHH:MM:SS.SS, or 2004's duration PT#H#M#S.
  function sessionTime() {
    const centis = Math.floor((Date.now() - started) / 10);
    const hours = Math.min(9999, Math.floor(centis / 360000));
    const minutes = Math.floor(centis / 6000) % 60, seconds = Math.floor(centis / 100) % 60;
    const two = (n) => String(n).padStart(2, "0");
    if (course.scorm === "2004")
      return "PT" + hours + "H" + minutes + "M" + seconds + "." + two(centis % 100) + "S";
    return String(hours).padStart(4, "0") + ":" + two(minutes) + ":" + two(seconds) + "." + two(centis % 100);
  }

  // ---- the student and what is kept ----
  // answers: for each entry of the results text, the answers of the run that
  // gave it (null when they are not known), which a results file carries.
  const state = { student: null, results: null, answers: [], frame: -1 };
  const keyOf = (student) => "dayhoc:" + course.package + ":" + student;
  const answersKeyOf = (student) => keyOf(student) + ":tra-loi";
  // A results text the LMS refused, kept in this browser to be sent again.
  const unsentKeyOf = (student) => keyOf(student) + ":chua-gui";

  function loadAnswers(count) {
    let kept = null;
    try { kept = JSON.parse(localStorage.getItem(answersKeyOf(state.student))); } catch (e) { kept = null; }
    const list = Array.isArray(kept) ? kept.slice(0, count) : [];
    while (list.length < count) list.push(null);
    return list;
  }

  // { results, other }: other when the LMS holds data of another package.
  function loadResults() {
    if (lms) {
      const unsent = localStorage.getItem(unsentKeyOf(state.student));
      if (unsent !== null && validResults(unsent)) return { results: unsent };
      return unpackResults(lms.get("cmi.suspend_data"));
    }
    const kept = localStorage.getItem(keyOf(state.student));
    return { results: kept !== null && validResults(kept) ? kept : null };
  }
  // Passed when every frame with tests reached its pass mark, failed when every
  // frame is taken and one did not, incomplete otherwise.
  function lessonStatus(text) {
    const list = entries(text || "");
    const passed = (f, k) => k < list.length && Number(list[k].split("_")[1]) >= f.passMark;
    if (course.frames.every((f, k) => f.tests.length === 0 || passed(f, k))) return "passed";
    return list.length >= course.frames.length ? "failed" : "incomplete";
  }
  function display() {
    const text = state.results || "";
    $("chuoi-ket-qua").textContent = text === "" ? "(chưa có)" : text;
    document.querySelectorAll("nav button[data-lieu]").forEach((b) => {
      b.classList.toggle("da-lam", Number(b.dataset.lieu) < entries(text).length);
    });
  }
  function report() {
    display();
    const text = state.results || "";
    if (!lms) return null;
    // The first refusal of the LMS, as its error code; the text is then kept
    // in this browser until an LMS takes it.
    const share = weightedShare(text);
    const status = lessonStatus(text);
    const values = course.scorm === "2004"
      ? [["cmi.score.min", "0"], ["cmi.score.max", "100"],
         ...(share !== null ? [["cmi.score.raw", String(share)], ["cmi.score.scaled", (share / 100).toFixed(4)]] : []),
         ["cmi.completion_status", status === "incomplete" ? "incomplete" : "completed"],
         ["cmi.success_status", status === "incomplete" ? "unknown" : status],
         ["cmi.exit", status === "incomplete" ? "suspend" : "normal"]]
      : [["cmi.core.score.min", "0"], ["cmi.core.score.max", "100"],
         ...(share !== null ? [["cmi.core.score.raw", String(share)]] : []),
         ["cmi.core.lesson_status", status],
         ["cmi.core.exit", status === "incomplete" ? "suspend" : ""]];
    const refusal = [
      // Nothing to keep before the first result.
      state.results === null ? null : lms.set("cmi.suspend_data", packResults(text)),
      ...values.map(([name, value]) => lms.set(name, value)),
      lms.commit(),
    ].find((code) => code !== null);
    if (refusal === undefined) {
      localStorage.removeItem(unsentKeyOf(state.student));
      return null;
    }
    if (state.results !== null) localStorage.setItem(unsentKeyOf(state.student), state.results);
    return refusal;
  }
  const refusedText = (code) =>
    "Hệ thống học tập (LMS) không nhận kết quả của bạn (mã lỗi " + code + ").\n" +
    "Kết quả được giữ lại trong trình duyệt này và sẽ được gửi lại khi bạn làm bài tiếp hoặc mở lại bài học trên máy này.";
  // Answers the LMS's refusal code, or null.
  function keep(text, answers) {
    state.results = text;
    state.answers = answers;
    if (!lms) {
      localStorage.setItem(answersKeyOf(state.student), JSON.stringify(answers));
      localStorage.setItem(keyOf(state.student), text);
    }
    return report();
  }

  // ---- the tree and the frames ----
  function frameButton(k) {
    const li = document.createElement("li");
    const b = document.createElement("button");
    b.type = "button";
    b.dataset.lieu = String(k);
    b.textContent = course.frames[k].name;
    b.addEventListener("click", () => showFrame(k));
    li.append(b);
    return li;
  }
  function buildTree() {
    const top = document.createElement("ul");
    for (const chapter of course.chapters) {
      const li = document.createElement("li");
      const h = document.createElement("h3");
      h.textContent = chapter.name;
      li.append(h);
      const list = document.createElement("ul");
      if (chapter.sections) {
        for (const section of chapter.sections) {
          const sli = document.createElement("li");
          const sh = document.createElement("h4");
          sh.textContent = section.name;
          const fl = document.createElement("ul");
          section.frames.forEach((k) => fl.append(frameButton(k)));
          sli.append(sh, fl);
          list.append(sli);
        }
      } else {
        chapter.frames.forEach((k) => list.append(frameButton(k)));
      }
      li.append(list);
      top.append(li);
    }
    $("cay").replaceChildren(top);
  }
  function picture(path, alt) {
    const img = document.createElement("img");
    img.src = path;
    img.alt = alt;
    return img;
  }
  // The list of frames takes the keyboard at its first frame; a frame at its
  // name, a test at its first control.
  function show(id) {
    for (const s of ["cay", "lieu", "kiem-tra"]) $(s).hidden = s !== id;
    if (id === "cay") {
      const first = $("cay").querySelector("button");
      if (first) first.focus();
    }
  }
  function showFrame(k) {
    state.frame = k;
    const f = course.frames[k];
    $("ten-lieu").textContent = f.name;
    // The frame's HTML was made by the program from its stored rich text, never
    // from anything a student types.
    $("noi-dung").innerHTML = f.html;
    const fig = $("hinh-lieu");
    fig.hidden = !f.picture;
    if (f.picture) fig.querySelector("img").src = f.picture;
    $("lieu-truoc").disabled = k === 0;
    $("lieu-tiep").disabled = k === course.frames.length - 1;
    show("lieu");
    $("ten-lieu").tabIndex = -1;
    $("ten-lieu").focus();
  }

  // ---- a test run ----
  let run = null;
  async function startRun() {
    const f = course.frames[state.frame];
    if (f.coefficient === null) {
      await notice("Dùng giá trị rỗng không hợp lệ", "Thông báo lỗi");
      return;
    }
    if (f.tests.length === 0) {
      await notice("Liều học này chưa (hoặc không) có bài kiểm tra\n             bạn hãy chọn OK để tiếp tục");
      return;
    }
    run = { frame: state.frame, index: 0, number: 0, score: 0, answers: [] };
    showTest();
  }
  function endRun() {
    run = null;
    showFrame(state.frame);
  }
  async function advance() {
    run.index += 1;
    if (run.index < course.frames[run.frame].tests.length) {
      showTest();
      return;
    }
    const done = run;
    run = null;
    // Kept before it is shown: a closed tab or a slip of the keyboard in the
    // box loses nothing.
    const change = applyResult(state.results, done.frame + 1, course.frames[done.frame].coefficient, done.score);
    let refusal = null;
    if (change.text !== undefined) {
      const answers = change.verdict === "first" ? [] : state.answers.slice();
      answers[done.frame] = done.answers;
      refusal = keep(change.text, answers);
    }
    await notice("Điểm thi của bạn là:  " + signed(done.score), "Kết quả tự kiểm tra");
    await tellVerdict(change);
    if (refusal !== null) await notice(refusedText(refusal), "Thông báo lỗi");
    showFrame(done.frame);
  }
  async function tellVerdict(change) {
    if (change.verdict === "retake")
      await notice("Bạn đang thi lại\nKết quả trước bị huỷ bỏ, kết quả mới được ghi lại\nSố lần thi được của liều này được ghi lại  !");
    else if (change.verdict === "notFromStart")
      await notice("Bạn đã không học tuần tự kết quả này không được ghi nhận  !");
    else if (change.verdict === "skipped")
      await notice("Bạn học không đúng trình tự kết quả này không được ghi nhận  !");
  }
  function element(tag, props, ...children) {
    const e = document.createElement(tag);
    Object.assign(e, props);
    e.append(...children);
    return e;
  }
  async function showTest() {
    const test = course.frames[run.frame].tests[run.index];
    run.number += 1;
    const area = $("kiem-tra");
    area.replaceChildren();
    show("kiem-tra");
    if (test.broken) {
      // A test the teacher left incomplete stops the run, as in the program.
      const stop = test.kind === "ghep45" ? "" : "\nNgừng thi. Bạn hãy thông báo với giáo viên bộ môn";
      await notice(test.broken + stop, "Thông báo lỗi");
      endRun();
      return;
    }
    if (test.kind === "chon") showChoose(area, test);
    else showMatch(area, test);
  }

  function showChoose(area, test) {
    const question = element("div", { className: "noi-dung", id: "cau-hoi" });
    question.innerHTML = test.question;
    const answer = element("input", { id: "cau-dung", inputMode: "numeric", maxLength: 2, autocomplete: "off" });
    // The answer box takes two digits, as the program's does.
    answer.addEventListener("input", () => { answer.value = answer.value.replace(/\D/g, "").slice(0, 2); });
    const confirm = element("button", { type: "button", id: "dong-y", textContent: "Đồng ý" });
    const form = element("form", {}, element("label", { htmlFor: "cau-dung", textContent: "Theo bạn câu số mấy là đúng:" }),
                         answer, confirm);
    form.addEventListener("submit", (e) => { e.preventDefault(); confirmChoice(); });
    confirm.type = "submit";
    area.append(element("h2", { id: "tieu-de-de", textContent: "Kiểm tra chọn đúng 1 - n" }),
                element("p", { textContent: "Đề thứ: " + run.number }),
                element("h3", { textContent: "Câu hỏi:" }), question);
    if (test.picture) area.append(element("figure", { className: "hinh" }, picture(test.picture, "Hình bài kiểm tra")));
    area.append(form,
                element("p", { textContent: "Bạn hãy chọn \"Đồng ý\" nếu bạn đã chọn câu số mấy là câu đúng" }));
    answer.focus();
    // A click or key that comes after this test was answered does nothing.
    const mine = run;
    async function confirmChoice() {
      if (run !== mine || mine.busy) return;
      const text = answer.value;
      mine.busy = true;
      const sure = await ask("Bạn có chắc chắn chọn câu " + text + "  không  ?");
      mine.busy = false;
      if (run !== mine) return;
      if (!sure) {
        answer.focus();
        return;
      }
      mine.busy = true;
      mine.answers.push(text);
      if (test.right !== null && test.right === leadingNumber(text)) {
        run.score = addPoints(run.score, test.points);
      } else {
        await notice("Bạn đã trả lời sai câu này\n   Chọn OK để tiếp tục");
      }
      mine.busy = false;
      advance();
    }
  }

  function shuffle(n) {
    const order = Array.from({ length: n }, (_, i) => i);
    const random = new Uint32Array(n);
    crypto.getRandomValues(random);
    for (let i = n - 1; i > 0; i--) {
      const j = random[i] % (i + 1);
      [order[i], order[j]] = [order[j], order[i]];
    }
    return order;
  }

  function showMatch(area, test) {
    // A click or key that comes after this test was answered does nothing.
    const mine = run;
    const pictures = test.pictures.length, boxes = pictures + 1;
    // lastOn: the stored phrase (1-based) last put on each slot, 0 for none,
    // which is what the slot's verdict is made of.
    const m = { order: shuffle(boxes), placed: Array(boxes).fill(0), slotRight: Array(pictures).fill(0),
                lastOn: Array(pictures).fill(0), selected: 0, where: Array(boxes).fill(-1) };
    const title = "Bạn đang thi đề :" + signed(run.number);
    const grid = element("div", { className: "hinh-kt" });
    const slots = [];
    for (let j = 0; j < pictures; j++) {
      const cell = element("div", { className: "o-hinh" }, element("p", { textContent: "Hình " + (j + 1) + ":" }));
      if (test.pictures[j]) cell.append(picture(test.pictures[j], "Hình " + (j + 1)));
      const slot = element("button", { type: "button", className: "cho-ghep" });
      slot.dataset.cho = String(j);
      slot.setAttribute("aria-label", "Chỗ ghép Hình " + (j + 1));
      slot.addEventListener("click", () => dropOnSlot(j));
      slots.push(slot);
      cell.append(slot);
      grid.append(cell);
    }
    const home = element("div", { className: "cac-loi", id: "cac-loi" });
    home.setAttribute("aria-label", "Các lời chưa ghép");
    const phrases = [];
    for (let i = 0; i < boxes; i++) {
      const p = element("div", { className: "loi", tabIndex: 0 });
      p.setAttribute("role", "button");
      p.setAttribute("aria-pressed", "false");
      p.dataset.loi = String(m.order[i] + 1); // the stored phrase it shows
      const body = element("div");
      body.innerHTML = test.phrases[m.order[i]];
      p.append(element("strong", { textContent: "Lời " + (i + 1) + ":" }), body);
      p.setAttribute("aria-label", "Lời " + (i + 1) + ": " + body.textContent.trim());
      p.addEventListener("keydown", (e) => {
        if (e.key === " " || e.key === "Enter") { e.preventDefault(); select(i); }
        else if (e.key === "Delete" || e.key === "Backspace") { e.preventDefault(); select(i); dropHome(); }
      });
      dragging(p, i);
      phrases.push(p);
      home.append(p);
    }
    const confirm = element("button", { type: "button", id: "dong-y", textContent: "Đồng ý" });
    confirm.addEventListener("click", confirmMatch);
    area.append(element("h2", { id: "tieu-de-de", textContent: title }), grid,
                element("p", { textContent: "Bạn hãy chọn một lời rồi đặt nó vào chỗ ghép dưới hình của nó (kéo thả, hoặc phím Space trên lời rồi trên chỗ ghép; phím Delete gỡ lời ra)." }),
                home, confirm);
    select(m.selected);
    phrases[0].focus();

    function select(i) {
      m.selected = i;
      phrases.forEach((p, k) => p.setAttribute("aria-pressed", String(k === i)));
    }
    function dropOnSlot(j) {
      const i = m.selected;
      m.placed[i] = 1;
      m.where[i] = j;
      m.slotRight[j] = m.order[i] === j ? 1 : 0;
      m.lastOn[j] = m.order[i] + 1;
      slots[j].append(phrases[i]);
      phrases[i].focus();
    }
    // Back among the phrases: no longer placed; the slot keeps its verdict
    // until another phrase is put on it, as in the program.
    function dropHome() {
      const i = m.selected;
      m.placed[i] = 0;
      m.where[i] = -1;
      home.append(phrases[i]);
      phrases[i].focus();
    }
    function dragging(p, i) {
      let start = null;
      p.addEventListener("pointerdown", (e) => {
        if (e.button !== 0) return;
        start = { x: e.clientX, y: e.clientY, moved: false };
        p.setPointerCapture(e.pointerId);
        select(i);
      });
      p.addEventListener("pointermove", (e) => {
        if (!start) return;
        if (!start.moved && Math.hypot(e.clientX - start.x, e.clientY - start.y) < 8) return;
        start.moved = true;
        p.classList.add("dang-keo");
        p.style.left = e.clientX - 20 + "px";
        p.style.top = e.clientY - 20 + "px";
      });
      const end = (e) => {
        if (!start) return;
        const moved = start.moved;
        start = null;
        p.classList.remove("dang-keo");
        p.style.left = p.style.top = "";
        if (!moved) return; // a click chooses the phrase, nothing moves
        const under = document.elementFromPoint(e.clientX, e.clientY);
        const slot = under && under.closest(".cho-ghep");
        if (slot) dropOnSlot(Number(slot.dataset.cho));
        else if (under && under.closest("#kiem-tra") && !under.closest("button, img")) dropHome();
      };
      p.addEventListener("pointerup", end);
      p.addEventListener("pointercancel", () => { start = null; p.classList.remove("dang-keo"); });
    }
    async function confirmMatch() {
      if (run !== mine || mine.busy) return;
      mine.busy = true;
      if (m.placed.filter((v) => v === 1).length < boxes - 1) {
        await notice("Bạn chưa ghép đủ - Hãy ghép đủ  !");
        mine.busy = false;
        return;
      }
      const sure = await ask("Bạn có chắc chắn ghép như vậy không  ?");
      mine.busy = false;
      if (run !== mine || !sure) return;
      mine.answers.push(m.lastOn.slice());
      for (let j = 0; j < pictures; j++)
        if (m.slotRight[j] === 1) run.score = addPoints(run.score, test.pairPoints[j]);
      advance();
    }
  }

  // ---- sending the results back ----
  async function sendResults() {
    const file = {
      format: "dayhoc-ket-qua",
      version: 2,
      student: state.student,
      subject: course.subject.name,
      subjectCode: course.subject.code,
      package: course.package,
      results: state.results || "",
      answers: state.answers.slice(0, entries(state.results || "").length),
    };
    const blob = new Blob([JSON.stringify(file, null, 1)], { type: "application/json" });
    const a = element("a", { href: URL.createObjectURL(blob), download: "ket-qua-" + state.student + ".json" });
    document.body.append(a);
    a.click();
    a.remove();
    await notice("Tệp kết quả đã được lưu. Bạn hãy gửi tệp " + a.download + " cho giáo viên.");
  }

  async function begin(student) {
    state.student = student;
    const loaded = loadResults();
    state.results = loaded.other ? null : loaded.results;
    state.answers = lms ? [] : loadAnswers(entries(state.results || "").length);
    $("hoc-sinh").textContent = "Học sinh: " + student;
    $("dang-nhap").hidden = true;
    $("ket-qua").hidden = false;
    $("gui-ket-qua").hidden = !!lms;
    buildTree();
    // Data of another package would put its entries on other frames.
    let refusal = null;
    if (loaded.other) display();
    else refusal = report();
    show("cay");
    if (loaded.other)
      await notice("Kết quả đã lưu trên hệ thống học tập (LMS) là của một gói khác của môn này (các liều đã thay đổi), " +
                   "nên không dùng được cho gói này.\nBạn bắt đầu học lại từ liều đầu tiên.");
    if (refusal !== null) await notice(refusedText(refusal), "Thông báo lỗi");
  }

  $("lam-kiem-tra").addEventListener("click", startRun);
  $("lieu-truoc").addEventListener("click", () => showFrame(state.frame - 1));
  $("lieu-tiep").addEventListener("click", () => showFrame(state.frame + 1));
  $("ve-danh-sach").addEventListener("click", () => show("cay"));
  $("gui-ket-qua").addEventListener("click", sendResults);
  $("kiem-tra").addEventListener("keydown", (e) => { if (e.key === "Escape" && run && $("nen-hop-thoai").hidden) endRun(); });
  if (lms) {
    window.addEventListener("pagehide", () => {
      lms.set(SCORM.sessionTime, sessionTime());
      lms.finish();
    });
    begin(lms.get(SCORM.student));
  } else {
    $("dang-nhap").hidden = false;
    $("form-dang-nhap").addEventListener("submit", (e) => {
      e.preventDefault();
      const typed = $("ma-hoc-sinh").value.trim();
      if (!/^\d{1,10}$/.test(typed) || Number(typed) > 2147483647) {
        $("loi-dang-nhap").textContent = "Mã học sinh là một số.";
        return;
      }
      begin(Number(typed));
    });
    $("ma-hoc-sinh").focus();
  }
})();
