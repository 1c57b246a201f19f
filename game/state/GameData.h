#pragma once

#include <utility>

#include "game/state/LevelRecord.h"

/// The session state that every scene shares: the chosen mode and level, the level in
/// play (score, clock, board size, colours, target, best score), the sound switches, the
/// levels reached per mode and a copy of the current mode's level records. It loads and
/// stores nothing itself; every setter stores its value unchanged. Main thread only.
class GameData final {
public:
    /// Returns the singleton, created on first use with every field zero, false or empty;
    /// the class owns it until delIns().
    static GameData* getIns();
    /// Deletes the singleton if there is one; the next getIns() makes a fresh one.
    static void delIns();

    /// Returns the number of pops in a row in the level in play.
    virtual int getComboNum() const { return m_ComboNum; }
    /// Stores `value` as the number of pops in a row in the level in play.
    virtual void setComboNum(int value) { m_ComboNum = value; }
    /// Returns the mode in play, 1 to 3 (0 before one is chosen).
    virtual int getCurrentMode() const { return m_CurrentMode; }
    /// Stores `value` as the mode in play, 1 to 3 (0 before one is chosen).
    virtual void setCurrentMode(int value) { m_CurrentMode = value; }
    /// Returns the level in play, 1-based within the mode.
    virtual int getCurrentLevel() const { return m_CurrentLevel; }
    /// Stores `value` as the level in play, 1-based within the mode.
    virtual void setCurrentLevel(int value) { m_CurrentLevel = value; }
    /// Returns the score of the level in play.
    virtual int getCurrentScore() const { return m_CurrentScore; }
    /// Stores `value` as the score of the level in play.
    virtual void setCurrentScore(int value) { m_CurrentScore = value; }
    /// Returns the best score stored for the level in play.
    virtual int getBastScore() const { return m_BastScore; }
    /// Stores `value` as the best score stored for the level in play.
    virtual void setBastScore(int value) { m_BastScore = value; }
    /// Returns the target score of the level in play.
    virtual int getLimitScore() const { return m_LimitScore; }
    /// Stores `value` as the target score of the level in play.
    virtual void setLimitScore(int value) { m_LimitScore = value; }
    /// Returns the length of the level's clock, in seconds.
    virtual float getLimitTime() const { return m_LimitTime; }
    /// Stores `value` as the length of the level's clock, in seconds.
    virtual void setLimitTime(float value) { m_LimitTime = value; }
    /// Returns the time left on the clock, in seconds.
    virtual float getCurrentTime() const { return m_CurrentTime; }
    /// Stores `value` as the time left on the clock, in seconds.
    virtual void setCurrentTime(float value) { m_CurrentTime = value; }
    /// Returns the music switch.
    virtual bool getNeedMusic() const { return m_NeedMusic; }
    /// Stores `value` as the music switch.
    virtual void setNeedMusic(bool value) { m_NeedMusic = value; }
    /// Returns the sound-effect switch.
    virtual bool getNeedSound() const { return m_NeedSound; }
    /// Stores `value` as the sound-effect switch.
    virtual void setNeedSound(bool value) { m_NeedSound = value; }
    /// Returns a copy of the current mode's records; changing it changes nothing here.
    virtual RecordMap getValueMap() const { return m_ValueMap; }
    /// Replaces the stored records with `value`.
    virtual void setValueMap(RecordMap value) { m_ValueMap = std::move(value); }
    /// Returns the level reached in mode 1.
    virtual int getMode1_Level_Num() const { return m_Mode1_Level_Num; }
    /// Stores `value` as the level reached in mode 1.
    virtual void setMode1_Level_Num(int value) { m_Mode1_Level_Num = value; }
    /// Returns the level reached in mode 2.
    virtual int getMode2_Level_Num() const { return m_Mode2_Level_Num; }
    /// Stores `value` as the level reached in mode 2.
    virtual void setMode2_Level_Num(int value) { m_Mode2_Level_Num = value; }
    /// Returns the level reached in mode 3.
    virtual int getMode3_Level_Num() const { return m_Mode3_Level_Num; }
    /// Stores `value` as the level reached in mode 3.
    virtual void setMode3_Level_Num(int value) { m_Mode3_Level_Num = value; }
    /// Returns the board rows of the level in play.
    virtual int getRowNum() const { return m_RowNum; }
    /// Stores `value` as the board rows of the level in play.
    virtual void setRowNum(int value) { m_RowNum = value; }
    /// Returns the board columns of the level in play.
    virtual int getColNum() const { return m_ColNum; }
    /// Stores `value` as the board columns of the level in play.
    virtual void setColNum(int value) { m_ColNum = value; }
    /// Returns the number of tile colours of the level in play.
    virtual int getIconNum() const { return m_IconNum; }
    /// Stores `value` as the number of tile colours of the level in play.
    virtual void setIconNum(int value) { m_IconNum = value; }

    /// The singleton, or null before the first getIns() and after delIns().
    static GameData* m_gameData;

private:
    GameData() = default;
    ~GameData() = default;

    int m_ComboNum = 0;
    int m_CurrentMode = 0;
    int m_CurrentLevel = 0;
    int m_CurrentScore = 0;
    int m_BastScore = 0;
    int m_LimitScore = 0;
    float m_LimitTime = 0.0f;
    float m_CurrentTime = 0.0f;
    bool m_NeedMusic = false;
    bool m_NeedSound = false;
    RecordMap m_ValueMap;
    int m_Mode1_Level_Num = 0;
    int m_Mode2_Level_Num = 0;
    int m_Mode3_Level_Num = 0;
    int m_RowNum = 0;
    int m_ColNum = 0;
    int m_IconNum = 0;
};
