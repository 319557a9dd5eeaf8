// The saved state is the preset text with both A/B memories: a host project
// reopens as it was, and a damaged or foreign state changes nothing. The
// words without a port come from the editors as messages, are saved with the
// rest and go back to the editors after a restore.
#include <gtest/gtest.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "lv2/EditorMessages.h"
#include "lv2/Lv2Uris.h"
#include "params/ParamTable.h"
#include "tests/lv2/LilvHost.h"

namespace kv {
namespace {

// Memory B active, memory A different from it, hq and bypass on, the graph
// range (which has no port) away from its default; a partial text, so it
// ends with the closing line.
const std::string kSettingsWords =
    "KARVELO EQUALIZER PRESET 003\n"
    "bypass = on\n"
    "b2Mode = M\nb2Gain = 4.50\nb4Mode = LR\nb4Freq = 2k5\ngraphRange = 24\n"
    "hq = on\nabSelect = B\n"
    "[B]\n"
    "b1Mode = LR\nb1Freq = 40\nb1Slope = 48\nb5Mode = S\nb5Gain = -3.25\nb5Width = 0.7\ntrim = -1.50\n";
const std::string kSettings = kSettingsWords + "end\n";

class Lv2State : public ::testing::Test {
 protected:
  test::LilvHost host;
  LV2_State_Status Restore(const std::string& text, const char* type = LV2_ATOM__String) {
    return instance.RestoreProperty(text.c_str(), text.size() + 1, host.Map(type));
  }
  test::Lv2Instance instance{host, 48000};
};

TEST_F(Lv2State, SettingsTextHoldsBothMemories) {
  ASSERT_EQ(Restore(kSettings), LV2_STATE_SUCCESS) << host.log;
  const std::string saved = instance.SettingsText();
  EXPECT_NE(saved.find("abSelect = B\n[B]\n"), std::string::npos) << saved;
  // Live words come from memory B; memory A is kept as it was given.
  for (const char* line : {"b2Gain = 4.50", "b4Freq = 2k5", "graphRange = 24", "hq = on", "bypass = on"})
    EXPECT_NE(saved.substr(0, saved.find("[B]")).find(line), std::string::npos) << line;
  for (const char* line : {"b1Freq = 40", "b1Slope = 48", "b5Gain = -3.25", "trim = -1.50"})
    EXPECT_NE(saved.substr(saved.find("[B]")).find(line), std::string::npos) << line;
}

TEST_F(Lv2State, HostRoundTripReopensExactly) {
  ASSERT_EQ(Restore(kSettings), LV2_STATE_SUCCESS);
  instance.Control("b6Mode") = 2.0f;  // a port change after the restore is part of the state too
  instance.Control("b6Gain") = 7.3f;
  std::vector<float> silence(512, 0.0f);
  instance.ProcessInterleaved(silence, 256);
  const std::string before = instance.SettingsText();
  const std::string project = instance.SaveState();
  ASSERT_FALSE(project.empty());

  test::Lv2Instance reopened(host, 48000);
  ASSERT_TRUE(reopened.RestoreState(project));
  reopened.ProcessInterleaved(silence, 256);
  EXPECT_EQ(reopened.SettingsText(), before);
  EXPECT_NE(before.find("b6Gain = 7.25"), std::string::npos) << before;
}

TEST_F(Lv2State, DamagedOrForeignStateIsRefused) {
  ASSERT_EQ(Restore(kSettings), LV2_STATE_SUCCESS);
  const std::string before = instance.SettingsText();
  struct Refusal {
    std::string text;
    const char* type;
    const char* logged;
  };
  const Refusal refusals[] = {
      {kSettingsWords + "b3Gain = 99\nend\n", LV2_ATOM__String, "Improper Preset Format! (line 18"},
      {kSettingsWords, LV2_ATOM__String, "the closing line \"end\" is missing"},
      {before.substr(0, before.find("b4Freq = ") + 10), LV2_ATOM__String, "no line end"},
      {before.substr(0, before.find("[B]")), LV2_ATOM__String, "the closing line \"end\" is missing"},
      {"KARVELO EQUALIZER PRESET 003\nnoSuchWord = 1\n", LV2_ATOM__String, "no word is called"},
      {"<rdf:RDF>some other plug-in's state</rdf:RDF>", LV2_ATOM__String, "first line must be"},
      {std::string(kSettings), LV2_ATOM__Int, "not text"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.logged);
    host.log.clear();
    EXPECT_NE(Restore(r.text, r.type), LV2_STATE_SUCCESS);
    EXPECT_NE(host.log.find(r.logged), std::string::npos) << host.log;
    EXPECT_EQ(instance.SettingsText(), before);
  }
}

// Projects saved by builds before the closing line hold every word and no
// "end": they restore as they were saved.
TEST_F(Lv2State, AProjectOfAnOlderBuildRestores) {
  ASSERT_EQ(Restore(kSettings), LV2_STATE_SUCCESS);
  const std::string saved = instance.SettingsText();
  ASSERT_EQ(saved.substr(saved.size() - 4), "end\n");
  const std::string older = saved.substr(0, saved.size() - 4);
  test::Lv2Instance reopened(host, 48000);
  ASSERT_EQ(reopened.RestoreProperty(older.c_str(), older.size() + 1, host.Map(LV2_ATOM__String)), LV2_STATE_SUCCESS)
      << host.log;
  EXPECT_EQ(reopened.SettingsText(), saved);
}

// Hosts may save while the audio thread runs and changes words: every
// saved text is whole and restores.
TEST_F(Lv2State, SaveWhileRunningGivesWholeTexts) {
  std::atomic<bool> done{false};
  std::thread audio([&] {
    std::vector<float> block(512, 0.1f);
    for (int i = 0; i < 300; ++i) {
      instance.Control("b4Gain") = static_cast<float>(i % 37) - 18.0f;
      instance.Control("b2Mode") = static_cast<float>(i % 6);
      instance.ProcessInterleaved(block, 256);
    }
    done = true;
  });
  std::vector<std::string> saved;
  while (!done) saved.push_back(instance.SettingsText());
  audio.join();
  test::Lv2Instance other(host, 48000);
  for (const std::string& text : saved)
    ASSERT_EQ(other.RestoreProperty(text.c_str(), text.size() + 1, host.Map(LV2_ATOM__String)), LV2_STATE_SUCCESS)
        << text;
}

// An editor's side of the atom ports.
class EditorMessages {
 public:
  explicit EditorMessages(test::LilvHost& host) : uris_(host.MapFeature()) {
    lv2_atom_forge_init(&forge_, host.MapFeature());
  }
  const LV2_Atom* Words(const PortlessMessage& m) {
    lv2_atom_forge_set_buffer(&forge_, buffer_, sizeof buffer_);
    EXPECT_TRUE(ForgePortlessWords(forge_, uris_, m));
    return reinterpret_cast<const LV2_Atom*>(buffer_);
  }
  const LV2_Atom* Request() {
    lv2_atom_forge_set_buffer(&forge_, buffer_, sizeof buffer_);
    EXPECT_TRUE(ForgeRequest(forge_, uris_));
    return reinterpret_cast<const LV2_Atom*>(buffer_);
  }
  // The portless words of each message heard.
  std::vector<PortlessMessage> Heard(test::Lv2Instance& instance) {
    std::vector<PortlessMessage> heard;
    for (const std::vector<uint8_t>& m : instance.TakeHeard()) {
      const auto* atom = reinterpret_cast<const LV2_Atom*>(m.data());
      const std::optional<PortlessMessage> words = ReadPortlessWords(uris_, atom);
      EXPECT_TRUE(words) << "a message that is no portless words";
      if (words) heard.push_back(*words);
    }
    return heard;
  }

 private:
  EditorUris uris_;
  LV2_Atom_Forge forge_{};
  alignas(8) uint8_t buffer_[kEditorMessageBytes];
};

PortlessMessage EditorsWords() {
  PortlessMessage m;
  for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p) m.words.heldMemory[p] = Info(p).defaultValue;
  m.words.abSelect = 1;
  m.words.graphRange = 2;
  m.words.heldMemory[b2Mode] = 4;
  m.words.heldMemory[b2Gain] = *TextToValue(b2Gain, "4.50");
  m.sender = 7;
  m.serial = 3;
  return m;
}

TEST_F(Lv2State, AnEditorsWordsWithoutAPortAreSavedAndHandedToTheNextEditor) {
  EditorMessages editor(host);
  std::vector<float> silence(512, 0.0f);
  instance.ProcessInterleaved(silence, 256);
  editor.Heard(instance);
  const PortlessMessage sent = EditorsWords();
  instance.Post(editor.Words(sent));
  instance.ProcessInterleaved(silence, 256);
  // Told to every editor open, as the sender's.
  std::vector<PortlessMessage> heard = editor.Heard(instance);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].words, sent.words);
  EXPECT_EQ(heard[0].sender, 7u);
  EXPECT_EQ(heard[0].serial, 3u);
  // Memory A is the one held now; B is live, at the editor's graph range.
  const std::string saved = instance.SettingsText();
  const std::string a = saved.substr(0, saved.find("[B]")), b = saved.substr(saved.find("[B]"));
  for (const char* line : {"abSelect = B", "b2Mode = M", "b2Gain = 4.50"})
    EXPECT_NE(a.find(line), std::string::npos) << line << "\n" << saved;
  EXPECT_NE(b.find("graphRange = 24"), std::string::npos) << saved;

  // Reopened from the project, the plug-in tells the editors without being asked...
  const std::string project = instance.SaveState();
  test::Lv2Instance reopened(host, 48000);
  ASSERT_TRUE(reopened.RestoreState(project));
  reopened.ProcessInterleaved(silence, 256);
  heard = editor.Heard(reopened);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].words, sent.words);
  EXPECT_EQ(heard[0].sender, 0u) << "the plug-in's own";
  // ... and answers an editor that opens later.
  reopened.Post(editor.Request());
  reopened.ProcessInterleaved(silence, 256);
  heard = editor.Heard(reopened);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].words, sent.words);
  reopened.ProcessInterleaved(silence, 256);
  EXPECT_TRUE(editor.Heard(reopened).empty()) << "one answer a request";
}

TEST_F(Lv2State, WordsOutOfRangeAreRefused) {
  EditorMessages editor(host);
  const std::string before = instance.SettingsText();
  PortlessMessage damaged = EditorsWords();
  damaged.words.graphRange = 3;
  instance.Post(editor.Words(damaged));
  std::vector<float> silence(512, 0.0f);
  instance.ProcessInterleaved(silence, 256);
  EXPECT_EQ(instance.SettingsText(), before);
  EXPECT_TRUE(editor.Heard(instance).empty());
}

// A message that claims more than the sequence or its object holds, or a
// sequence of another type, is not read: nothing changes and nothing answers,
// and the next sound message is taken.
TEST_F(Lv2State, MessagesClaimingMoreThanTheyHoldAreRefused) {
  EditorMessages editor(host);
  const LV2_URID chunk = host.Map(LV2_ATOM__Chunk);
  const struct {
    const char* what;
    void (*damage)(LV2_Atom_Sequence& sequence, LV2_URID chunk);
  } cases[] = {
      {"an object claiming 4 GB",
       [](LV2_Atom_Sequence& s, LV2_URID) { reinterpret_cast<LV2_Atom_Event*>(&s + 1)->body.size = 0xFFFFFFF0u; }},
      {"the sequence ending inside its event", [](LV2_Atom_Sequence& s, LV2_URID) { s.atom.size -= 8; }},
      {"the object ending inside its last property",
       [](LV2_Atom_Sequence& s, LV2_URID) { reinterpret_cast<LV2_Atom_Event*>(&s + 1)->body.size -= 8; }},
      {"a sequence of another type", [](LV2_Atom_Sequence& s, LV2_URID chunk) { s.atom.type = chunk; }},
  };
  const std::vector<float> silence(512, 0.0f);
  const std::string before = instance.SettingsText();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    instance.Post(editor.Words(EditorsWords()));
    c.damage(instance.AtomInput(), chunk);
    instance.ProcessInterleaved(silence, 256);
    EXPECT_EQ(instance.SettingsText(), before);
    EXPECT_TRUE(editor.Heard(instance).empty());
  }
  instance.Post(editor.Words(EditorsWords()));
  instance.ProcessInterleaved(silence, 256);
  EXPECT_NE(instance.SettingsText(), before);
  EXPECT_EQ(editor.Heard(instance).size(), 1u);
}

}  // namespace
}  // namespace kv
