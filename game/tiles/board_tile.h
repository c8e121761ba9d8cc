// What the board's rules need of a tile. TileController implements it; the
// rule code (slot grid, free-tile rule, deal) works on it alone, so the rules
// run and test without a scene. PlainBoardTile is the scene-free version used
// by the layout checker, tests and benchmarks.
#pragma once

#include <string>

class BoardTile {
 public:
  virtual ~BoardTile() = default;

  virtual int getAnchorRow() const = 0;
  virtual int getAnchorColumn() const = 0;
  virtual int getLayerIndex() const = 0;
  virtual bool isMatched() const = 0;
  virtual const std::string& getFaceValue() const = 0;
  virtual int getFaceValueFrameNumber() const = 0;

  // Calls the deal makes. setMatched(false) only clears the flag; the deal
  // never calls setMatched(true), whose match sequence belongs to play.
  virtual void setMatched(bool matched) = 0;
  virtual void setMatchedWhileGeneratingBoard() = 0;
  virtual void setVisible(bool visible) = 0;
  virtual void makeInvisible() = 0;
  virtual void makeFaceVisible() = 0;
};

class PlainBoardTile : public BoardTile {
 public:
  PlainBoardTile(int layer, int row, int column) : mLayerIndex(layer), mAnchorRow(row), mAnchorColumn(column) {}

  int getAnchorRow() const override { return mAnchorRow; }
  int getAnchorColumn() const override { return mAnchorColumn; }
  int getLayerIndex() const override { return mLayerIndex; }
  bool isMatched() const override { return mIsMatched; }
  const std::string& getFaceValue() const override { return mFaceValue; }
  int getFaceValueFrameNumber() const override { return mFaceValueFrameNumber; }

  void setMatched(bool matched) override { mIsMatched = matched; }
  void setMatchedWhileGeneratingBoard() override { mIsMatched = true; }
  void setVisible(bool visible) override { mIsVisible = visible; }
  void makeInvisible() override { mIsVisible = false; }
  void makeFaceVisible() override {}

  void setFaceValue(const std::string& name, int frameNumber) {
    mFaceValue = name;
    mFaceValueFrameNumber = frameNumber;
  }
  bool isVisible() const { return mIsVisible; }

 private:
  int mLayerIndex;
  int mAnchorRow;
  int mAnchorColumn;
  bool mIsMatched = false;
  bool mIsVisible = true;
  std::string mFaceValue;
  int mFaceValueFrameNumber = 0;
};
