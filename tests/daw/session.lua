-- Phase "create": a session with the plug-in on a stereo track, factory presets chosen through
-- Ardour's own preset call, noise played through it, saved.
-- Phase "reopen": the saved session loaded again, with the plug-in still in place and, after the
-- transport has rolled, the parameter the create phase set still at its value: Ardour selects the
-- preset it last chose before it restores the state, and the state must win.
-- Globals set by the runner: vst3_folder, session_folder, plugin_name, phase, and other_preset
-- (a factory preset other than the first, "Default").
io.stdout:setvbuf("no")
ARDOUR.config():set_plugin_path_vst3(vst3_folder)

local function fail(msg)
  print("FAIL: " .. msg)
end

local name = "corvane"
-- The value the create phase gives the parameter it edits.
local param_value = 0.8

-- Every parameter's value as Ardour reads it back from the plug-in.
local function values_of(proc, plug)
  local values = {}
  for i = 0, plug:parameter_count() - 1 do
    values[i] = ARDOUR.LuaAPI.get_processor_param(proc, i, true)
  end
  return values
end

local function same(a, b)
  for i, v in pairs(a) do
    if math.abs(v - b[i]) > 1e-4 then return false end
  end
  return true
end

-- What Ardour's preset menu does. The runner fails the test when a CALL line has no RETURNED
-- line soon after: the call must come back, not freeze the host. The plug-in's own values
-- reach Ardour shortly after the call, from the plug-in's message thread.
local function load_preset(fx, label)
  local insert = fx:to_insert()
  local plug = insert:plugin(0)
  local preset = plug:preset_by_label(label)
  if not preset or not preset.valid then return nil, "Ardour lists no preset " .. label end
  print("CALL " .. label)
  local loaded = plug:load_preset(preset)
  print("RETURNED " .. label)
  if not loaded then return nil, "Ardour could not load " .. label end
  ARDOUR.LuaAPI.usleep(1000000)
  local values = values_of(fx, plug)
  local line = {}
  for i = 0, plug:parameter_count() - 1 do line[#line + 1] = string.format("%.4f", values[i]) end
  print(label .. ": " .. table.concat(line, " "))
  return values
end

-- The other preset and the first in turn, three times: each choice must play its own values
-- every time, never be undone by an echo of the change before it.
local function choose_presets(fx)
  local seen = {}
  for round = 1, 3 do
    for _, label in ipairs({ other_preset, "Default" }) do
      local values, err = load_preset(fx, label)
      if not values then return err end
      if seen[label] and not same(values, seen[label]) then
        return string.format("choosing %s again (round %d) did not give its values", label, round)
      end
      seen[label] = seen[label] or values
    end
    if same(seen[other_preset], seen["Default"]) then
      return nil, "choosing Default after " .. other_preset .. " left the values of " .. other_preset
    end
  end
  return seen
end

-- Whether a parameter takes any value in its range, not a switch or a few steps: Ardour gives a
-- VST3 parameter with steps a step of one over their count, and a continuous one 1/300.
local function continuous(plug, i)
  local _, pd = plug:get_parameter_descriptor(i, ARDOUR.ParameterDescriptor())
  local d = pd[2]
  return not d.toggled and d.step < 0.01
end

-- The parameter to edit: a continuous one that the other preset moves away from the first,
-- inside its range in both, so that the preset's value, the first's and the edit all differ.
local function parameter_to_edit(plug, seen)
  local a, b = seen["Default"], seen[other_preset]
  for i = 1, #a do
    if continuous(plug, i) and a[i] > 0 and a[i] < 1 and b[i] > 0 and b[i] < 1
       and math.abs(a[i] - b[i]) > 1e-2 and math.abs(b[i] - param_value) > 1e-2 then
      return i
    end
  end
  return nil
end

local function create()
  if not create_session(session_folder, name, 48000) then return fail("cannot create the session") end

  -- Listing the plug-ins makes Ardour read the scanner's cache.
  local known = false
  for p in ARDOUR.LuaAPI.list_plugins():iter() do
    if p.name == plugin_name and p.type == ARDOUR.PluginType.VST3 then known = true end
  end
  if not known then return fail("the scan did not find " .. plugin_name) end

  local tracks = Session:new_audio_track(2, 2, nil, 1, "Fx", ARDOUR.PresentationInfo.max_order,
                                         ARDOUR.TrackMode.Normal, true)
  local track = tracks:front()
  if not track then return fail("cannot add a track") end

  local noise = ARDOUR.LuaAPI.new_plugin(Session, "ACE Noise", ARDOUR.PluginType.Lua, "")
  if noise:isnil() then return fail("no noise generator") end
  track:add_processor_by_index(noise, 0, nil, true)

  local fx = ARDOUR.LuaAPI.new_plugin(Session, plugin_name, ARDOUR.PluginType.VST3, "")
  if fx:isnil() then return fail("Ardour cannot instantiate " .. plugin_name) end
  track:add_processor_by_index(fx, 1, nil, true)

  Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
  ARDOUR.LuaAPI.usleep(1000000)
  local seen, wrong = choose_presets(fx)
  if not seen then
    Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
    return fail(wrong)
  end
  print("presets played")
  local param_index = parameter_to_edit(fx:to_insert():plugin(0), seen)
  if not param_index then return fail("no parameter of " .. other_preset .. " to edit") end

  -- The session is saved with the other preset as Ardour's last choice and then an edit on top
  -- of it, so the reopen has both to tell apart.
  local chosen, err = load_preset(fx, other_preset)
  if not chosen then
    Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
    return fail(err)
  end
  if not ARDOUR.LuaAPI.set_processor_param(fx, param_index, param_value) then
    return fail("cannot set parameter " .. param_index)
  end

  ARDOUR.LuaAPI.usleep(3000000)
  local peak = track:peak_meter():meter_level(0, ARDOUR.MeterType.MeterPeak)
  Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
  ARDOUR.LuaAPI.usleep(500000)
  print(string.format("peak %.2f dBFS", peak))
  if not (peak > -60 and peak < 20) then return fail("no sensible signal through " .. plugin_name) end

  -- What Ardour shows of every parameter, for the reopen to compare with.
  local saved = io.open(session_folder .. "/saved-values.txt", "w")
  local plug = fx:to_insert():plugin(0)
  local values = values_of(fx, plug)
  for i = 0, plug:parameter_count() - 1 do saved:write(string.format("%.6f\n", values[i])) end
  saved:close()
  print(string.format("edited parameter %d to %.4f", param_index, values[param_index]))
  if math.abs(values[param_index] - chosen[param_index]) < 1e-3 then
    return fail("the edit of parameter " .. param_index .. " did not take")
  end

  Session:save_state("", false, false, false, false, false)
  print("OK saved")
end

local function reopen()
  if not load_session(session_folder, name) then return fail("cannot reopen the session") end
  Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
  ARDOUR.LuaAPI.usleep(2000000)
  Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
  ARDOUR.LuaAPI.usleep(500000)

  local expected, count = {}, 0
  for line in io.lines(session_folder .. "/saved-values.txt") do
    expected[count] = tonumber(line)
    count = count + 1
  end
  for t in Session:get_routes():iter() do
    local i = 0
    while true do
      local proc = t:nth_plugin(i)
      if proc:isnil() then break end
      print("reopened with " .. proc:display_name())
      if proc:display_name() == plugin_name then
        local plug = proc:to_insert():plugin(0)
        local values = values_of(proc, plug)
        for k = 0, plug:parameter_count() - 1 do
          if expected[k] == nil or math.abs(values[k] - expected[k]) > 1e-4 then
            return fail(string.format("parameter %d shows %.4f after the reopen, saved %.4f", k, values[k],
                                      expected[k] or -1))
          end
        end
        -- Saved again, so that the runner can compare what the plug-in now holds with what
        -- the first save held.
        Session:save_state("", false, false, false, false, false)
        print("OK reopened")
        return
      end
      i = i + 1
    end
  end
  fail(plugin_name .. " is missing after reopening")
end

if phase == "create" then create() else reopen() end
