// The browser build played with fingers only, in Debian's Chromium (headless, through the
// DevTools protocol): from the menu into Level 1, run, jump, hide, bite the first three hunters,
// open a drum, pause and resume. Every step is checked against the state lines the game writes to the page's console.
// Then the Level 1 demo replay is watched in the page to its end, and the busiest levels' frame
// times are taken (frames.mjs). Screenshots at 800 x 360 (20:9) and 640 x 360 (16:9) go to the output folder.
//
// The stage the steps share (the server, the browser, the game in a page) is page.mjs.
//
//   node touch-play.mjs [build/web] [output folder]
//   (TRACE_STATES=1 prints every line the page writes; CPU_SLOWDOWN=N slows the page N times)
import { mkdir, rm, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { badLinks, gameFilesCut } from "./bad-links.mjs";
import { CONTROLS, STATE, check, openBrowser, output, serve, server, site, startPage, walkTo, withoutWorker } from "./page.mjs";
import { coldVisitBytes, menuOnASlowLink } from "./download.mjs";
import { settingsKeptInTheAddress } from "./settings.mjs";
import { installableAndOffline } from "./installable.mjs";
import { levelFrames, slowPhoneFrames } from "./frames.mjs";
import { replayLeavesThePlayersSettingsInTheAddress } from "./replay-layout.mjs";

async function touchPlay(browser, width, height) {
  const { game, loaded } = await startPage(browser, width, height, "state=5&fixedstep=1");
  const menu = await game.until("the menu", (s) => s.scene === "MainMenu");
  const menuSeconds = (Date.now() - loaded) / 1000;
  await game.frames(30);
  await game.shot("menu");

  const ui = (name) => game.at(...CONTROLS[name]);
  await game.tap(ui("play"));
  await game.until("Level 1", (s) => s.scene === "Level 1");
  const released = await game.until("the animal is released", (s) => s.health > 0);
  check(menu.scene === "MainMenu", "the page opens at the menu");

  // Run right with the stick, over the fallen log and the thorn pit (pushed up at each), to the
  // bush beyond the berry.
  const stick = ui("stick");
  // Far enough for the whole run, near enough that the thumb stays on the stick's hit area.
  const pushRight = () => game.touch("touchMove", [{ x: stick.x + 40, y: stick.y }]);
  const jumpRight = async () => {
    await game.touch("touchMove", [{ x: stick.x + 70, y: stick.y - 55 }]);
    await game.frames(6);
    await pushRight();
  };
  await game.touch("touchStart", [stick]);
  await pushRight();
  await game.shot("running");
  const takeOff = await game.until("the log ahead", (s) => s.x >= 1.6);
  await jumpRight();
  const top = await game.untilOrFrames((s) => s.y >= takeOff.y + 1.0, 60);
  const jumped = { from: takeOff.y, to: top.y };
  if (top.y >= takeOff.y + 1.0) await game.shot("jumping");
  await game.until("the thorn pit ahead", (s) => s.x >= 10.8);
  await jumpRight();
  const atBush = await game.until("reaching the first bush", (s) => s.x >= 25.6 && s.y < 0.1);
  await game.touch("touchEnd", []);
  check(atBush.x > released.x + 30, `the stick runs the animal right (x ${released.x} -> ${atBush.x})`);
  check(jumped.to >= jumped.from + 1.0, `the stick jumps (y ${jumped.from} -> ${jumped.to})`);

  // Hide with the leaf button, in the practice bush that no hunter watches.
  await game.frames(20);
  await game.tap(ui("leaf"));
  await game.until("hiding", (s) => s.hiding);
  await game.shot("hiding");
  check(true, "the leaf button hides the animal in the bush");

  // Every hunter is beaten the same way, without a race against it: wait out of its sight until
  // it walks away (its back turned, far enough from the end of its walk), come up behind it and
  // bite with the fang until it falls. A bitten hunter stands still, so the later bites are sure.
  // The last stretch behind it at a slow walk, so that the lines the finger reads, a few frames
  // late, never let it run into the hunter's front.
  const hunterX = (s) => s.x + s.enemyDx;
  const creepRight = () => game.touch("touchMove", [{ x: stick.x + 12, y: stick.y }]);
  const bite = async (what) => {
    const before = game.state.enemies;
    const bitten = await game.untilWhileDoing(what, (s) => s.enemies <= before - 3, async () => {
      if (hunterX(game.state) - game.state.x > 1.4) {
        await game.touch("touchStart", [stick]);
        if (hunterX(game.state) - game.state.x > 3) {
          await pushRight();
          await game.untilOrFrames((s) => hunterX(s) - s.x <= 3, 120);
        }
        await creepRight();
        await game.untilOrFrames((s) => hunterX(s) - s.x <= 1.4, 240);
        await game.touch("touchEnd", []);
      }
      await game.tap(ui("bite"));
      await game.frames(20);
    });
    return { before, after: bitten.enemies };
  };

  // The hunter dozing by the path at x 33 has its back turned and sees nothing: out of the bush,
  // up behind it and bite it until it falls.
  const walkingEast = (from, to) => (s) => s.enemyFacing === 1 && hunterX(s) >= from && hunterX(s) <= to;
  await game.tap(ui("leaf"));
  await game.until("out of the bush", (s) => !s.hiding);
  check(true, "the leaf button brings the animal out again");
  const dozing = await bite("the dozing hunter falls");
  check(dozing.after < dozing.before, `the fang button bites a hunter (enemy health ${dozing.before} -> ${dozing.after})`);

  // The valley's hunter walks between x 44 and 52 and looks this way from its west end; the bush
  // at x 40 stands short of it. Into that bush, and out behind the hunter once it walks east.
  await walkTo(game, stick, 40);
  await game.tap(ui("leaf"));
  await game.until("hiding at the valley's bush", (s) => s.hiding);
  await game.until("the valley's hunter walking away", walkingEast(45, 49));
  await game.tap(ui("leaf"));
  await game.until("out behind it", (s) => !s.hiding);
  const valley = await bite("the valley's hunter falls");
  await game.shot("biting");
  check(valley.after < valley.before, `bitten the valley's hunter from behind (${valley.before} -> ${valley.after})`);

  // Up the stump onto the branch; the second hunter walks between x 62 and 88 below it and does
  // not look up. Set off while it walks away, so it never sees the animal on the ground; down
  // through the gap in the branch once it has walked east past it.
  // A jump that falls short lands under the branch: the finger lets go there at once, or it
  // would run the animal into the hunter, and it climbs the stump again.
  await game.until("the second hunter walking away", walkingEast(62, 78));
  const onBranch = (s) => s.y >= 2.9 && s.x >= 62;
  await game.untilWhileDoing("up on the branch", onBranch, async () => {
    await walkTo(game, stick, 57.5);
    await game.touch("touchStart", [stick]);
    await jumpRight();
    await game.until("on the branch or below it", (s) => onBranch(s) || (s.y < 0.1 && s.x > 59));
    await game.touch("touchEnd", []);
  });
  await walkTo(game, stick, 68.6);
  await game.until("the second hunter past the gap, walking away", walkingEast(74.5, 80));
  await game.touch("touchStart", [stick]);
  await pushRight();
  await game.until("off the branch", (s) => s.x >= 70.4);
  await game.touch("touchEnd", []);
  await game.until("down below", (s) => s.y < 0.1);
  const branch = await bite("the second hunter falls");
  check(branch.after < branch.before, `dropped behind the second hunter and bitten it (${branch.before} -> ${branch.after})`);

  // The first drum (at x 90): to it with the stick, then open its note with the action button and
  // close it again.
  await game.untilWhileDoing("the note open", (s) => s.note, async () => {
    await walkTo(game, stick, 89.3);
    await game.tap(ui("action"));
  });
  await game.shot("note");
  check(true, "the action button opens the drum's note");
  await game.tap(ui("action"));
  await game.until("the note closed", (s) => !s.note);

  // Pause with the pause button, resume from the pause panel.
  await game.frames(10);
  await game.tap(ui("pause"));
  await game.until("paused", (s) => s.timeScale === 0);
  await game.shot("paused");
  check(true, "the pause button pauses");
  await game.tap(ui("resume"));
  await game.until("resumed", (s) => s.timeScale === 1);
  check(true, "the resume button resumes");

  // A hidden tab pauses the game (no frames run) and it goes on when shown again.
  const setHidden = (hidden) => game.page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { value: h, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await game.frames(5);
  await setHidden(true);
  await new Promise((done) => setTimeout(done, 300));
  const hiddenAt = game.state.frame;
  await new Promise((done) => setTimeout(done, 1500));
  check(game.state.frame - hiddenAt <= 5, `a hidden tab runs no frames (${game.state.frame - hiddenAt} in 1.5 s)`);
  await setHidden(false);
  await game.frames(30);
  check(true, "shown again, the page runs its frames again");
  await game.page.close();
  return { menuSeconds };
}

async function demoReplay(browser) {
  const { game } = await startPage(browser, 640, 360, "replay=level1&state=60");
  // The level's expert run is close to two minutes of game time, watched frame by frame.
  const hash = await game.line(/^replay: transform hash /);
  const scenes = [...new Set(game.lines.filter((l) => STATE.test(l)).map((l) => l.match(STATE)[2]))];
  check(scenes.includes("Level 2"), `the Level 1 demo replay reaches Level 2 in the page (${scenes.join(" -> ")})`);
  await game.page.close();
  return hash.replace("replay: transform hash ", "");
}

// A thumb on the stick from before Level 1 shows it, never lifted: it runs the animal once it
// is released, over the log and into the thorn pit, and, after the death's reload, runs the
// new level's animal too.
async function heldThumb(browser) {
  const { game } = await startPage(browser, 800, 360, "scene=Level%201&state=5&fixedstep=1");
  const stick = game.at(...CONTROLS.stick);
  // Far enough for the whole run, near enough that the thumb stays on the stick's hit area.
  const pushRight = () => game.touch("touchMove", [{ x: stick.x + 40, y: stick.y }]);
  const downAt = await game.until("Level 1", (s) => s.scene === "Level 1");
  await game.touch("touchStart", [stick]);
  await pushRight();
  check(downAt.health <= 0, `the thumb goes down before the animal is released (frame ${downAt.frame})`);
  const start = await game.until("the animal is released", (s) => s.health > 0);
  await game.until("running from the start", (s) => s.x >= start.x + 8);
  check(true, "the thumb held through the level's start runs the animal");
  await game.untilWhileDoing("into the thorn pit", (s) => s.x >= 12, async () => {
    await game.until("at the log", (s) => s.x >= 1.6);
    await game.touch("touchMove", [{ x: stick.x + 70, y: stick.y - 55 }]);
    await game.frames(6);
    await pushRight();
    await game.frames(30);
  });
  await game.until("dead in the thorn pit", (s) => s.health <= 0);
  await game.until("the level reloaded", (s) => s.x < start.x + 1);
  const again = await game.until("released again", (s) => s.health > 0);
  const ran = await game.until("running in the reloaded level", (s) => s.x >= again.x + 8);
  await game.shot("held-thumb");
  check(true, `the thumb held through the death's reload runs the animal again (x ${again.x} -> ${ran.x})`);
  await game.page.close();
}

// Asked for, the development log reaches the page's console at each frame's end, ahead of the
// frame's state line; not asked for, the page writes none of it.
async function logAtEachFramesEnd(browser) {
  const patrol = (game) => game.lines.indexOf("is patroling");
  const { game } = await startPage(browser, 640, 360, "scene=Level%201&state=1&fixedstep=1&log=1");
  const third = game.lines.indexOf(await game.line(/^state: frame 3 /));
  check(patrol(game) >= 0 && patrol(game) < third,
        `the log of the first frames is on the console by frame 3's state line (line ${patrol(game)} of ${third})`);
  await game.page.close();
  const quiet = await startPage(browser, 640, 360, "scene=Level%201&state=1&fixedstep=1");
  await quiet.game.line(/^state: frame 30 /);
  check(patrol(quiet.game) < 0, "without log=1 the page's console has no log lines");
  await quiet.game.page.close();
}

// Back where the player was after the page was closed: from the menu, the chapters panel
// starts Level 4 at its beginning, with taps only.
async function chaptersToLevelFour(browser) {
  const { game } = await startPage(browser, 844, 390, "state=5&fixedstep=1");
  await game.until("the menu", (s) => s.scene === "MainMenu");
  await game.frames(30);
  await game.tap(game.at([0.62, 0.25]));
  await game.frames(10);
  await game.shot("chapters");
  await game.tap(game.at([0.5, 0.46], [276, 0]));
  const level = await game.until("Level 4 from its chapter", (s) => s.scene === "Level 4");
  check(level.scene === "Level 4", "the menu's chapters start Level 4");
  await game.page.close();
}

// Held upright, a phone is asked to turn.
async function portrait(browser) {
  const { game } = await startPage(browser, 360, 740, "state=30");
  // Behind the card the game waits: it writes no state line until the phone is turned.
  await game.line(/^page: game started/);
  const card = await game.page.$eval("#turn", (e) => getComputedStyle(e).display);
  await game.shot("portrait");
  check(card === "flex", "in portrait the page asks to turn the phone");
  await game.page.close();
}

// ---- the phone's moments: turned upright, another app or tab, back again -------------------
/// Stands the page upright (the card asks to turn the phone) or lays it down again.
async function turn(game, upright) {
  const [long, short] = [Math.max(game.width, game.height), Math.min(game.width, game.height)];
  await game.page.setViewport({ width: upright ? short : long, height: upright ? long : short,
                                hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
}

/// The frames the game runs in `seconds` of the page's own time.
async function framesWithin(game, seconds) {
  await new Promise((done) => setTimeout(done, 300));  // lines already on their way
  const from = game.state.frame;
  await new Promise((done) => setTimeout(done, seconds * 1000));
  return game.state.frame - from;
}

/// Level 1 from its start, the animal released: what the phone shows first.
async function levelOneOnAPhone(browser, width, height) {
  const { game } = await startPage(browser, width, height, "scene=Level%201&state=5&fixedstep=1");
  await game.until("Level 1", (s) => s.scene === "Level 1" && s.health > 0);
  await game.frames(30);
  const coarse = await game.page.evaluate(() => matchMedia("(pointer: coarse)").matches);
  return { game, coarse };
}

// Turned upright mid-level the game waits behind the card, and turned back it shows the pause
// panel: the player resumes with the panel's own button. On the way, the first hint in the
// phone's wording.
async function turnedUpright(browser, width, height) {
  const { game, coarse } = await levelOneOnAPhone(browser, width, height);
  await game.shot("hint-touch");
  check(coarse, `a phone's page starts with the touch wording (${width} x ${height})`);
  await turn(game, true);
  const upright = await framesWithin(game, 3);
  // Read once the page has heard of its new shape.
  const card = await game.page.$eval("#turn", (e) => getComputedStyle(e).display);
  await game.shot("upright");
  check(card === "flex" && upright === 0,
        `upright, the card shows (${card}) and no frames run (${upright} in 3 s)`);
  await turn(game, false);
  await game.frames(10);
  await game.shot("turned-back");
  check(game.state.timeScale === 0, "turned back, the pause panel shows");
  await game.tap(game.at(...CONTROLS.resume));
  await game.until("resumed", (s) => s.timeScale === 1);
  check(true, "the panel's Resume button plays on");
  await game.page.close();
  return upright;
}

// Another tab or app in front, then the game's tab again: the pause panel shows.
async function hiddenTabComesBackPaused(browser, width, height) {
  const { game } = await levelOneOnAPhone(browser, width, height);
  // Headless Chromium keeps its one tab visible; the page is told as a browser tells it.
  const setHidden = (hidden) => game.page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { value: h, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  check(game.state.timeScale === 1, "in live play before the tab is hidden");
  await setHidden(true);
  const hidden = await framesWithin(game, 1.5);
  await setHidden(false);
  await game.frames(10);
  await game.shot("tab-back");
  check(hidden === 0 && game.state.timeScale === 0,
        `a hidden tab runs no frames (${hidden} in 1.5 s) and shown again shows the pause panel`);
  await game.page.close();
}

const firstVisit = await withoutWorker(site);
const listening = await serve(firstVisit);
server.baseUrl = listening.url;
const browser = await openBrowser();
let failed = false;
const figures = {};
try {
  for (const [w, h] of [[800, 360], [640, 360]]) {
    console.log(`--- touch play at ${w} x ${h}`);
    const result = await touchPlay(browser, w, h);
    const { menuSeconds } = result;
    figures[`menu after (s) at ${w}x${h}`] = menuSeconds.toFixed(2);
  }
  await heldThumb(browser);
  await logAtEachFramesEnd(browser);
  figures["Level 1 demo replay hash in the page"] = await demoReplay(browser);
  await replayLeavesThePlayersSettingsInTheAddress(browser);
  await portrait(browser);
  await chaptersToLevelFour(browser);
  for (const [w, h] of [[844, 390], [640, 360]]) {
    console.log(`--- the phone's moments at ${w} x ${h}`);
    figures[`frames while upright at ${w}x${h} (3 s)`] = await turnedUpright(browser, w, h);
  }
  await hiddenTabComesBackPaused(browser, 844, 390);
  await settingsKeptInTheAddress(browser);
  Object.assign(figures, await levelFrames(browser));
  figures["Level 5 with the CPU slowed 4x"] = await slowPhoneFrames(browser);
  figures["cold visit up to the menu (encoded bytes)"] = await coldVisitBytes(browser);
  const slowLink = await menuOnASlowLink(browser);
  figures["files on a 10 Mbit/s, 60 ms link (s)"] = slowLink.files.toFixed(2);
  figures["menu on a 10 Mbit/s, 60 ms link (s)"] = slowLink.menu.toFixed(2);
  await badLinks(browser);
  await gameFilesCut(browser);
  Object.assign(figures, await installableAndOffline(browser));
} catch (error) {
  failed = true;
  console.error(error.message);
} finally {
  await browser.close();
  listening.close();
  await rm(firstVisit, { recursive: true, force: true });
}
await mkdir(output, { recursive: true });
await writeFile(join(output, "figures.json"), JSON.stringify(figures, null, 2) + "\n");
console.log(JSON.stringify(figures, null, 2));
process.exit(failed ? 1 : 0);
