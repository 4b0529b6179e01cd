// A replay watched in the page plays under the layout it was recorded with, not the player's;
// the page's address keeps the player's own settings for the next visit all the same.
import { check, startPage } from "./page.mjs";

export async function replayLeavesThePlayersSettingsInTheAddress(browser) {
  const { game } = await startPage(browser, 640, 360, "replay=level1&state=30&left-handed=1&control-size=125");
  await game.until("the replay in Level 1", (s) => s.scene === "Level 1" && s.frame >= 60);
  const query = new URLSearchParams(await game.page.evaluate(() => location.search));
  check(query.get("left-handed") === "1" && query.get("control-size") === "125" && query.get("replay") === "level1",
        `a watched replay leaves the player's settings in the address (${query})`);
  await game.page.close();
}
