#pragma once

/// The level table: turns a mode and a level into the parameters of one play of that
/// level, written into the session state. Holds no data; the table is code.
class GameConfig {
public:
    /// Returns the instance, created on first use; the class owns it until delIns().
    static GameConfig* getIns();
    /// Deletes the instance if there is one.
    static void delIns();

    /// Starts a play of `level` (1-based) of `mode` (1 to 3) in the session state: score
    /// and combo 0; rows, columns, colours and target from the table; best score from the
    /// level's record in the session's records (0 when it has none). An unknown mode keeps
    /// the board size, colours and target; a level beyond the mode's last keeps colours
    /// and target.
    void initGameData(int mode, int level);

    /// The instance, or null before the first getIns() and after delIns().
    static GameConfig* m_gameCfg;

private:
    GameConfig() = default;
};
