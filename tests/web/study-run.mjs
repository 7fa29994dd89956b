// Plays an exported web package in Debian's chromium, headless, as a student
// would: opens index.html from its folder (or inside a SCORM 1.2 runtime that
// stands in for the LMS), walks to frames, takes their tests and reports what
// the page recorded. Reads the plan as JSON on standard input, writes what
// happened as JSON on standard output.
//
//   node study-run.mjs < plan.json
//
// plan: { "package": DIR, "chromium": PATH?, "runs": [ { "mode": "plain"|"scorm",
//   "student": CODE, "start": {cmi...}?, "runtime": "strict"?, "version": "1.2"|"2004"?, "values": {element: value}?,
//   "refuse": [element]?, "refuseCode": CODE?, "storage": STATE?, "steps": [ { "frame": K, "tests": [
//   {"answer": "2"} | {"keys": [[phrase, slot], ...]} | {"drag": [[phrase, slot], ...]}
//   | {"taps": [[phrase, slot], ...]} | {"keySlips": [[phrase, slot], ...]} ] } ] } ] }
// "keySlips" places by keyboard alone and slips on every box: Escape on the
// question first, then Tab twice before "Có", Tab before each notice's Enter,
// and one Enter more after the last box.
// A phrase is its stored number (1 = Loi_1), a slot its picture's index (0 = Hình 1).
// "runtime": "strict" plays inside the project's own strict SCORM 1.2 runtime
// (strict-scorm.js; of SCORM 2004 with "version": "2004") instead of
// scorm-again, starting from "values" and refusing
// writes of the "refuse" elements; the package is then unloaded, and what the
// LMS holds and every call it answered are reported. "storage" is the browser's
// storage a run starts with (a run's "storage" in its report), so that two
// runs are two sessions on one computer.
import { execFileSync } from "node:child_process";
import { createRequire } from "node:module";
import { readFileSync, existsSync } from "node:fs";
import { join, extname } from "node:path";
import { pathToFileURL } from "node:url";

// The set-up installs the driver and the runtime into the folder the test
// runs this from.
const here = process.cwd();
const { chromium } = createRequire(join(here, "package.json"))("playwright-core");
const plan = JSON.parse(readFileSync(0, "utf8"));

function chromiumPath() {
  if (plan.chromium) return plan.chromium;
  for (const name of ["chromium", "chromium-browser"]) {
    try { return execFileSync("which", [name], { encoding: "utf8" }).trim(); } catch { /* next */ }
  }
  throw new Error("chromium is not on PATH");
}

const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".png": "image/png",
                ".xml": "application/xml", ".json": "application/json" };

function scormAgain() {
  return readFileSync(join(here, "node_modules", "scorm-again", "dist", "scorm12.min.js"));
}

// The LMS: a page that holds the runtime as window.API and the package in a
// frame. Requests are answered from disk; nothing listens on the network.
async function openInLms(page, run) {
  const runtime = run.runtime === "strict"
    ? `<script src="/strict-scorm.js"></script>
<script>window.LMS = window.${run.version === "2004" ? "API_1484_11" : "API"} = StrictScorm("${run.version || "1.2"}",
  ${JSON.stringify({ values: run.values || {}, refuse: run.refuse || [], refuseCode: run.refuseCode })});</script>`
    : `<script src="/scorm12.js"></script>
<script>window.API = new Scorm12API({ logLevel: 5, autocommit: false });
window.API.loadFromJSON(${JSON.stringify(run.start || {})}, "");</script>`;
  const host = `<!DOCTYPE html><html><head><meta charset="utf-8">${runtime}</head>
<body><iframe id="sco" title="Gói học" src="/goi/index.html" style="width:100%;height:95vh;border:0"></iframe></body></html>`;
  await page.route("http://lms.test/**", async (route) => {
    const path = new URL(route.request().url()).pathname;
    if (path === "/lms.html") return route.fulfill({ body: host, contentType: types[".html"] });
    if (path === "/scorm12.js") return route.fulfill({ body: scormAgain(), contentType: types[".js"] });
    if (path === "/strict-scorm.js")
      return route.fulfill({ body: readFileSync(new URL("strict-scorm.js", import.meta.url)), contentType: types[".js"] });
    if (path.startsWith("/goi/")) {
      const file = join(plan.package, decodeURIComponent(path.slice(5)));
      if (existsSync(file)) return route.fulfill({ body: readFileSync(file), contentType: types[extname(file)] });
    }
    return route.fulfill({ status: 404, body: "" });
  });
  await page.goto("http://lms.test/lms.html");
  const frame = page.frameLocator("#sco");
  await frame.locator("#cay").waitFor();
  return frame;
}

// Answers every message box the page shows, Yes to its questions.
async function answerDialogs(view, messages) {
  const box = view.locator("#nen-hop-thoai");
  for (;;) {
    try { await box.waitFor({ state: "visible", timeout: 400 }); } catch { return; }
    const shown = await box.getAttribute("data-lan");
    messages.push({ title: await view.locator("#hop-thoai-tieu-de").textContent(),
                    text: await view.locator("#hop-thoai-loi").textContent() });
    const yes = view.locator("#hop-thoai-nut button", { hasText: "Có" });
    await ((await yes.count()) ? yes : view.locator("#hop-thoai-nut button").first()).click();
    // Gone, or the next message already stands in its place.
    await view.locator(`#nen-hop-thoai[hidden], #nen-hop-thoai:not([data-lan="${shown}"])`).waitFor({ state: "attached" });
  }
}

async function center(locator) {
  const b = await locator.boundingBox();
  return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
}

async function takeTest(page, view, test, messages) {
  const phrase = (k) => view.locator(`.loi[data-loi="${k}"]`);
  const slot = (j) => view.locator(`.cho-ghep[data-cho="${j}"]`);
  if (test.answer !== undefined) {
    await view.locator("#cau-dung").fill(test.answer);
    await view.locator("#dong-y").click();
  } else if (test.keys) {
    for (const [k, j] of test.keys) {
      await phrase(k).focus();
      await page.keyboard.press("Space");
      await slot(j).focus();
      await page.keyboard.press("Space");
    }
    await view.locator("#dong-y").click();
  } else if (test.keySlips) {
    for (const [k, j] of test.keySlips) {
      await phrase(k).focus();
      await page.keyboard.press("Space");
      await slot(j).focus();
      await page.keyboard.press("Space");
    }
    const box = view.locator("#nen-hop-thoai");
    await view.locator("#dong-y").focus();
    await page.keyboard.press("Enter");
    await box.waitFor({ state: "visible" });
    await page.keyboard.press("Escape");
    await box.waitFor({ state: "hidden" });
    await page.keyboard.press("Enter");
    for (;;) {
      try { await box.waitFor({ state: "visible", timeout: 400 }); } catch { break; }
      const shown = await box.getAttribute("data-lan");
      messages.push({ title: await view.locator("#hop-thoai-tieu-de").textContent(),
                      text: await view.locator("#hop-thoai-loi").textContent() });
      const question = (await view.locator("#hop-thoai-nut button").count()) > 1;
      await page.keyboard.press("Tab");
      if (question) await page.keyboard.press("Tab");
      await page.keyboard.press("Enter");
      await view.locator(`#nen-hop-thoai[hidden], #nen-hop-thoai:not([data-lan="${shown}"])`).waitFor({ state: "attached" });
    }
    await page.keyboard.press("Enter");
    return;
  } else if (test.taps) {
    // A phone: a tap on the phrase, a tap on its slot.
    for (const [k, j] of test.taps) {
      await phrase(k).tap();
      await slot(j).tap();
    }
    await view.locator("#dong-y").click();
  } else if (test.drag) {
    for (const [k, j] of test.drag) {
      await slot(j).evaluate((e) => e.scrollIntoView({ block: "start" }));
      const from = await center(phrase(k));
      const to = await center(slot(j));
      await page.mouse.move(from.x, from.y);
      await page.mouse.down();
      await page.mouse.move(to.x, to.y, { steps: 8 });
      await page.mouse.up();
    }
    await view.locator("#dong-y").click();
  }
  await answerDialogs(view, messages);
}

async function play(browser, run) {
  const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 360, height: 740 }, hasTouch: true,
                                             storageState: run.storage });
  const page = await context.newPage();
  const errors = [];
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  page.on("pageerror", (e) => errors.push(String(e)));
  page.on("dialog", (d) => { errors.push("dialog: " + d.message()); d.dismiss(); });
  const outside = [];
  context.on("request", (r) => {
    const url = r.url();
    if (!url.startsWith("file:") && !url.startsWith("http://lms.test/") && !url.startsWith("blob:") && !url.startsWith("data:"))
      outside.push(url);
  });
  let view;
  if (run.mode === "scorm") {
    view = await openInLms(page, run);
  } else {
    await page.goto(pathToFileURL(join(plan.package, "index.html")).href);
    view = page;
    await view.locator("#ma-hoc-sinh").fill(String(run.student));
    await view.locator("#ma-hoc-sinh").press("Enter");
    await view.locator("#cay").waitFor();
  }
  const messages = [];
  const result = { messages, errors, outside };
  // Where the keyboard is once the list of frames shows.
  result.focusAtStart = await view.locator("body").evaluate(() => {
    const e = document.activeElement;
    return e.dataset.lieu !== undefined ? "lieu " + e.dataset.lieu : e.id || e.tagName;
  });
  await answerDialogs(view, messages);
  result.title = await view.locator("#ten-mon").textContent();
  result.frameNames = await view.locator("nav button[data-lieu]").allTextContents();
  result.startShown = await view.locator("#chuoi-ket-qua").textContent();
  for (const step of run.steps) {
    await view.locator(`nav button[data-lieu="${step.frame}"]`).click();
    const text = (await view.locator("#noi-dung").textContent()).trim();
    if (!result.firstFrameText) {
      result.firstFrameText = text;
      // Every picture of the frame came from the package and could be shown.
      // A picture loads after the frame shows: each is asked once it has loaded or failed.
      result.firstFramePictures = await view.locator("#lieu img:visible").evaluateAll((images) =>
        Promise.all(images.map((i) => (i.complete ? Promise.resolve() : new Promise((done) => {
          i.addEventListener("load", done, { once: true });
          i.addEventListener("error", done, { once: true });
        })).then(() => i.complete && i.naturalWidth > 0))));
    }
    await view.locator("#lam-kiem-tra").click();
    await answerDialogs(view, messages);
    for (const test of step.tests) await takeTest(page, view, test, messages);
    await view.locator("#ve-danh-sach").click();
  }
  result.shown = await view.locator("#chuoi-ket-qua").textContent();
  result.pageWidth = await page.evaluate(() => document.documentElement.scrollWidth);
  if (run.runtime === "strict") {
    // The student leaves: the page ends the session as it unloads.
    await page.evaluate(() => { document.getElementById("sco").src = "about:blank"; });
    await page.waitForFunction(() => window.LMS.calls.some((c) => c.call === "LMSFinish" || c.call === "Terminate"));
    const held = await page.evaluate(() => ({ values: window.LMS.values, calls: window.LMS.calls }));
    const v = held.values;
    result.lms = run.version === "2004"
      ? { student_id: v["cmi.learner_id"], score_raw: v["cmi.score.raw"], score_min: v["cmi.score.min"],
          score_max: v["cmi.score.max"], score_scaled: v["cmi.score.scaled"], completion_status: v["cmi.completion_status"],
          success_status: v["cmi.success_status"], exit: v["cmi.exit"], suspend_data: v["cmi.suspend_data"],
          session_time: v["cmi.session_time"] }
      : { student_id: v["cmi.core.student_id"], score_raw: v["cmi.core.score.raw"], score_min: v["cmi.core.score.min"],
          score_max: v["cmi.core.score.max"], lesson_status: v["cmi.core.lesson_status"], exit: v["cmi.core.exit"],
          suspend_data: v["cmi.suspend_data"], session_time: v["cmi.core.session_time"] };
    result.calls = held.calls;
    result.storage = await context.storageState();
  } else if (run.mode === "scorm") {
    // The runtime's own export, which also shows the elements a SCO may only write.
    const cmi = await page.evaluate(() => JSON.parse(JSON.stringify(window.API.cmi)));
    result.lms = {
      student_id: cmi.core.student_id,
      score_raw: cmi.core.score.raw,
      score_min: cmi.core.score.min,
      score_max: cmi.core.score.max,
      lesson_status: cmi.core.lesson_status,
      exit: cmi.core.exit,
      suspend_data: cmi.suspend_data,
    };
  } else {
    result.kept = await page.evaluate(() => Object.fromEntries(Object.entries(localStorage)));
    const [download] = await Promise.all([page.waitForEvent("download"), view.locator("#gui-ket-qua").click()]);
    result.downloadName = download.suggestedFilename();
    result.download = readFileSync(await download.path(), "utf8");
    await answerDialogs(view, messages);
  }
  await context.close();
  return result;
}

const browser = await chromium.launch({
  executablePath: chromiumPath(),
  headless: true,
  args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync"],
});
try {
  const runs = [];
  for (const run of plan.runs) runs.push(await play(browser, run));
  process.stdout.write(JSON.stringify({ runs }));
} finally {
  await browser.close();
}
