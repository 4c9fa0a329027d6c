/*
 * Declares the sentiment gauge interface; the scenario drawer takes a GetCount of zero as game
 * over, marks the gauge in and loads the game-over scenario.
 */
#pragma once

// The sentiment gauge as the scenario interpreter drives it.
class IObjectSentiment {
 public:
  virtual void OnDraw() = 0;
  virtual void OnMove() = 0;
  virtual void SetVisible(bool bVisible) = 0;
  virtual bool IsVisible() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void MarkIn() = 0;
  virtual void MarkOut() = 0;
  virtual bool IsShown() = 0;
  virtual void Inc() = 0;
  virtual void Dec() = 0;
  virtual int GetCount() = 0;
  virtual ~IObjectSentiment() = default;
};
