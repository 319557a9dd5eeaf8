// What a host gives the editor of one plug-in instance, whatever its format.
//
// The editor edits the instance's assignments itself (instance side:
// EditorSite); everything it needs from outside the instance, and
// everything it tells the outside, goes through this interface. Each format
// implements it in its own adapter: the closed host over its record and its
// registered message (host/Module), LV2, VST3 and CLAP over their
// own calls. The methods say what happened, never how a format says it.
//
// Threads: the editor's window thread calls every method; while a held drag
// steps a value, the editor's drag thread calls HostFont, HostTakesChanges
// and ParameterChanged too.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace kv {

class EditorHost {
 public:
  // The window the editor's window belongs to, and the font of its texts.
  virtual platform::WindowHandle HostWindow() const = 0;
  virtual platform::FontHandle HostFont() const = 0;
  // How the host numbers its channels: where its returns and its outputs
  // begin, for the channel label and the assignment list.
  virtual uint32_t FirstReturnChannel() const = 0;
  virtual uint32_t FirstOutputChannel() const = 0;
  // Whether the host has tracks to link assignments with; without them the
  // Track Link field does nothing.
  virtual bool HostHasTracks() const = 0;
  // The host's transport: 0 while it stands, 1 while it runs.
  virtual int32_t TransportState() const = 0;

  // Whether the host keeps the stored settings itself and takes every
  // editor change through ParameterChanged; otherwise the editor writes its
  // changes into the stored block.
  virtual bool HostTakesChanges() const = 0;
  // Word p of the slot's assignment set to `value` by the editor.
  virtual void ParameterChanged(int slot, int p, int32_t value) = 0;
  // A held drag of word p begins and ends: every change the drag makes
  // comes between the two, and every begun drag ends, also when the window
  // goes. A click, a wheel step, a list choice or a button is a change of
  // its own, with no gesture around it.
  virtual void GestureBegan(int slot, int p) = 0;
  virtual void GestureEnded(int slot, int p) = 0;
  // An edit is finished and in effect: a good moment for the host to
  // refresh what it shows of the settings.
  virtual void EditFinished() = 0;
  // A popup menu of the editor opens, and closes again.
  virtual void MenuOpening() = 0;
  virtual void MenuClosed() = 0;
  // With Track Link on, the user chose the assignment of this host channel:
  // the host may select the channel too.
  virtual void SelectHostChannel(int32_t hostChannel) = 0;
  // A right press on no control: the host may show its own menu.
  virtual void RightPressOnNothing() = 0;

  // The folder of the manual and the factory presets, with its trailing
  // separator.
  virtual const char* DataFolder() const = 0;
  // Where Load Presets and Save Presets start, with its trailing separator:
  // asked each time a dialog opens, so that the host may make it then.
  virtual const char* PresetFolder() = 0;

 protected:
  ~EditorHost() = default;
};

}  // namespace kv
