// The settings by finger, in the page: from the menu the settings panel, the controls made
// larger and put on the other side; the page's address carries them (nothing goes to the
// browser's storage), and after a reload the stick answers at the right in Level 1.
import { check, startPage, walkTo } from "./page.mjs";

// Where the shipped settings panel puts its buttons.
const SETTINGS = {
  open: [[0, 1], [200, -120]],
  sizeUp: [[0.5, 0.44], [460, 0]],
  sides: [[0.5, 0.18], [250, 0]],
  back: [[0, 1], [170, -120]],
  play: [[0.62, 0.42]],
};
// The stick, left-handed at 150 %: the bottom right corner, its offset grown with it.
const STICK_LEFT_HANDED_150 = [[1, 0], [-135 * 1.5, 135 * 1.5]];

export async function settingsKeptInTheAddress(browser) {
  const { game } = await startPage(browser, 640, 360, "state=5&fixedstep=1");
  await game.until("the menu", (s) => s.scene === "MainMenu");
  await game.frames(20);
  await game.tap(game.at(...SETTINGS.open));
  await game.shot("settings-panel");
  await game.tap(game.at(...SETTINGS.sizeUp));
  await game.tap(game.at(...SETTINGS.sizeUp));
  await game.tap(game.at(...SETTINGS.sides));
  await game.frames(5);
  await game.shot("settings-set");
  const query = new URLSearchParams(await game.page.evaluate(() => location.search));
  check(query.get("control-size") === "150" && query.get("left-handed") === "1",
        `the address carries the settings (${query})`);
  check(query.get("state") === "5" && !query.has("music-volume"),
        "the address keeps its other parameters and leaves the defaults out");
  const stored = await game.page.evaluate(() => localStorage.length + sessionStorage.length + document.cookie.length);
  check(stored === 0, "nothing is written to the browser's storage");

  await game.page.reload({ waitUntil: "load" });
  game.state = null;
  await game.until("the menu after the reload", (s) => s.scene === "MainMenu");
  await game.frames(20);
  await game.tap(game.at(...SETTINGS.play));
  const level = await game.until("Level 1", (s) => s.scene === "Level 1" && s.health > 0);
  await game.frames(100);  // the animal is let go 1.5 s in
  await game.shot("left-handed-level1");
  await walkTo(game, game.at(...STICK_LEFT_HANDED_150), level.x + 3);
  check(game.state.x > level.x + 2, "after the reload the stick at the right runs the animal");
  await game.page.close();
}
